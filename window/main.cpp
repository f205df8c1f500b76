// The plotter: one right-to-left Arabic window; the program ends when it closes.
//   zulvano --version    prints "zulvano VERSION" and ends; needs no display
//   zulvano --self-test  opens the window on Qt's offscreen platform, so with no display, and
//                        ends with exit code 0 once it is painted (window/first_paint_exit.h)
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "desktop/app_icon.h"
#include "toolkit/application.h"
#include "window/first_paint_exit.h"
#include "window/funcform.h"
#include "window/user_settings.h"

int main(int argc, char* argv[]) {
    const auto given = [argc, argv](const char* option) {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], option) == 0) return true;
        }
        return false;
    };
    if (given("--version")) {
        std::printf("zulvano %s\n", ZULVANO_VERSION);
        return 0;
    }
    const bool selfTest = given("--self-test");
    if (selfTest) qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt would abort without a display; the user is told why in one line instead.
    const QString noDisplay = toolkit::displayProblem(argc, argv);
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", noDisplay.toUtf8().constData());
        return 1;
    }

    QApplication app(argc, argv);
    toolkit::setUpArabicApplication(app);
    // The user's settings are filed under this organisation and the application name
    // setUpArabicApplication gave (window/user_settings.h).
    QApplication::setOrganizationName(QLatin1String(window::SettingsOrganization));
    // The desktop matches the window to the installed desktop entry by this name (on
    // Wayland, its app id) and shows the program's icon on its task bar button.
    QGuiApplication::setDesktopFileName(QLatin1String(desktop::ApplicationId));
    QApplication::setWindowIcon(desktop::windowIcon());

    window::TFuncForm form;
    if (selfTest) window::exitOnceFirstPainted(form, std::chrono::seconds(30));
    form.show();
    return QApplication::exec();
}
