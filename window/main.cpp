// SPDX-License-Identifier: GPL-3.0-or-later

// The plotter: one right-to-left Arabic window; the program ends when it closes. The command
// line (sharing/command_line.h) may export a picture without a window, print the help or the
// version, or check that the window starts (--self-test: offscreen, ended with 0 once it is
// painted, window/first_paint_exit.h).
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "desktop/app_icon.h"
#include "sharing/command_line.h"
#include "toolkit/color_grid.h"
#include "toolkit/application.h"
#include "window/first_paint_exit.h"
#include "window/funcform.h"
#include "window/user_settings.h"

int main(int argc, char* argv[]) {
    // Help, the version, an export and bad options are done without a window (and a display).
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const sharing::CommandLine command = sharing::parseCommandLine(arguments);
    if (!command.needsDisplay()) {
        return sharing::runWithoutDisplay(command, &toolkit::ColorGrid::cellColor, argc, argv);
    }
    // A check that the installed program starts: the window offscreen, ended once painted.
    if (command.selfTest) qputenv("QT_QPA_PLATFORM", "offscreen");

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
    if (command.selfTest) window::exitOnceFirstPainted(form, std::chrono::seconds(30));
    form.show();
    form.startWith(command.lesson, command.formulas);
    return QApplication::exec();
}
