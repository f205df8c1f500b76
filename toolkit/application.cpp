#include "toolkit/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>

namespace toolkit {

namespace {

// Qt draws the underline of an "&" letter as a separate run of text, which breaks the
// joining of Arabic letters on either side of it ("&فتح" shows a detached first letter).
// The underlines are left out, as most desktops do until Alt is held; the Alt keys work all
// the same.
class ArabicTextStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_UnderlineShortcut) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

QString missingDisplayReason() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral(
            "no graphical display is available (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "start the program from a desktop session");
    }
    return {};
}

bool setUpArabicApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("zulvano"));

    const QLocale arabic(QLocale::Arabic, QLocale::Syria);
    QLocale::setDefault(arabic);

    // The translator belongs to the application object and lives as long as it does.
    auto* translator = new QTranslator(&app);
    const bool translated = translator->load(arabic, QStringLiteral("qtbase"), QStringLiteral("_"),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (translated) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }

    QApplication::setStyle(new ArabicTextStyle);

    // Set after the translator, which would otherwise choose the direction itself.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    return translated;
}

}  // namespace toolkit
