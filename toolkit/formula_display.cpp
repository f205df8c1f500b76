// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/formula_display.h"

namespace toolkit {

namespace {

bool isDigit(QChar c) {
    return c.isDigit();
}

// The characters that join the numbers on both sides into one left-to-right run.
bool joinsNumbers(QChar c) {
    switch (c.direction()) {
        case QChar::DirES:
        case QChar::DirCS:
        case QChar::DirET:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString displayFormula(const QString& logical) {
    const QString text = logicalFormula(logical);
    QString shown;
    shown.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        shown += c;
        if (!joinsNumbers(c)) continue;
        // The point or comma inside a number stays part of it.
        const bool insideNumber = (c == u'.' || c == u',' || c == QChar(0x066B)) && i > 0 &&
                                  i + 1 < text.size() && isDigit(text[i - 1]) &&
                                  isDigit(text[i + 1]);
        if (!insideNumber) shown += kRightToLeftMark;
    }
    return shown;
}

QString logicalFormula(const QString& shown) {
    QString text = shown;
    text.remove(kRightToLeftMark);
    return text;
}

QString isolatedPath(const QString& path) {
    return QChar(0x2066) + path + QChar(0x2069);
}

}  // namespace toolkit
