#include "toolkit/dialogs.h"

#include <QStringList>
#include <algorithm>

#include "toolkit/application.h"

namespace toolkit {

DialogResult showErrorMessage(Dialogs& dialogs, const QString& text, MessageButtons buttons) {
    return dialogs.showMessage(
        {QString::fromUtf8(ErrorCaption), text, MessageIcon::Error, buttons});
}

void showStandardError(Dialogs& dialogs, const QString& errorText) {
    // A text that already ends its sentence gets no second full stop, and the program's own
    // Arabic sentences are shown as they are written: the full stop is for the system's
    // English error texts.
    const bool arabic = std::any_of(errorText.begin(), errorText.end(),
                                    [](QChar c) { return c.script() == QChar::Script_Arabic; });
    const QString text = errorText.endsWith(u'.') || arabic ? errorText : errorText + u'.';
    dialogs.showMessage(
        {QString::fromUtf8(ErrorCaption), text, MessageIcon::Error, MessageButtons::Ok});
}

namespace {

// "*.BMP" becomes "*.BMP *.bmp"; "*.*" becomes "*", which also matches names without a dot.
QStringList expandPattern(const QString& pattern) {
    if (pattern == QLatin1String("*.*")) return {QStringLiteral("*")};
    QStringList variants{pattern};
    for (const QString& other : {pattern.toLower(), pattern.toUpper()}) {
        if (!variants.contains(other)) variants << other;
    }
    return variants;
}

}  // namespace

QString toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            for (const QString& variant : expandPattern(pattern.trimmed())) {
                if (!patterns.contains(variant)) patterns << variant;
            }
        }
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '));
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace toolkit
