// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/formula_display.h"

namespace toolkit {

namespace {

// A character that is not seen but acts: on a terminal, on the order of the text around it,
// or on the joining of its neighbours.
bool actsUnseen(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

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

QString visibleText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (actsUnseen(c.unicode())) {
            shown += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace toolkit
