// SPDX-License-Identifier: GPL-3.0-or-later

// The plotter: one right-to-left Arabic window; the program ends when it closes. The command
// line (sharing/command_line.h) may export a picture without a window, print the help or the
// version, or check that the window starts (--self-test: offscreen, ended with 0 once it is
// painted, window/first_paint_exit.h).
#include <QApplication>
#include <QByteArray>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include "desktop/app_icon.h"
#include "sharing/command_line.h"
#include "toolkit/application.h"
#include "toolkit/color_grid.h"
#include "window/first_paint_exit.h"
#include "window/funcform.h"
#include "window/user_settings.h"

namespace {

// The arguments for Qt without "-platform NAME": the self-test runs offscreen whatever
// platform the command line names. Null-terminated, as argv is.
std::vector<char*> withoutPlatform(int argc, char* argv[]) {
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (i > 0 && (argument == "-platform" || argument == "--platform")) {
            ++i;  // and its value
            continue;
        }
        kept.push_back(argv[i]);
    }
    kept.push_back(nullptr);
    return kept;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The user hears from the program, not from Qt; and Qt never aborts for a platform it
    // cannot start (PlatformStartGuard below).
    toolkit::dropQtMessages();
    // A file that would pass the size limit the user's shell set is a write error to report
    // ("the system's size limit") rather than a signal that ends the program unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    // Help, the version, an export and bad options are done without a window (and a display).
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const sharing::CommandLine command = sharing::parseCommandLine(arguments);
    if (!command.needsDisplay()) {
        // An export lays out text, which needs a QGuiApplication: on Qt's offscreen platform,
        // whatever QT_QPA_PLATFORM says, and without the command line's Qt options, which are
        // the window's.
        std::optional<QGuiApplication> fonts;
        int qtArgumentCount = 1;
        if (command.action == sharing::CommandLine::Action::Export) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            const toolkit::PlatformStartGuard guard(
                toolkit::platformProblem(qtArgumentCount, argv));
            fonts.emplace(qtArgumentCount, argv);
        }
        return sharing::runWithoutWindow(command, &toolkit::ColorGrid::cellColor, stdout, stderr);
    }

    std::vector<char*> qtArguments(argv, argv + argc + 1);
    if (command.selfTest) {
        // A check that the installed program starts: the window offscreen, ended once painted.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qtArguments = withoutPlatform(argc, argv);
    }
    int qtArgumentCount = static_cast<int>(qtArguments.size()) - 1;

    // Found before Qt tries: the user is told why in one line.
    const QString noDisplay = toolkit::displayProblem(qtArgumentCount, qtArguments.data());
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", noDisplay.toUtf8().constData());
        return 1;
    }

    std::optional<QApplication> application;
    {
        const toolkit::PlatformStartGuard guard(
            toolkit::platformProblem(qtArgumentCount, qtArguments.data()));
        application.emplace(qtArgumentCount, qtArguments.data());
    }
    QApplication& app = *application;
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
