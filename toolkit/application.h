// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

class QApplication;

namespace toolkit {

// The program's name for the system (settings, the desktop's task list). It is not a display
// name: Qt would append that to every window title, and no title of this Arabic program
// carries Latin text.
inline constexpr char ApplicationTitle[] = "Zulvano";

// The caption of every error box.
inline constexpr char ErrorCaption[] = "خطأ";

// The one line to print, in Arabic and English, when the program cannot open its window,
// "لا يمكن فتح الشاشة (DISPLAY=:99) / cannot open the display"; an empty text when nothing
// stands in the way. Call it before the application object is made: when Qt takes the X11
// platform (none is chosen with QT_QPA_PLATFORM or -platform, and the session is not a
// Wayland one, or xcb is chosen) and cannot open the display (DISPLAY, or -display on the
// command line), it gives up on the application. So the display is opened and closed here
// first, through the X library Qt's X11 platform loads anyway (found at run time, so the
// program needs nothing more to build): that is quick and names the display. Another
// platform is left to Qt, and to PlatformStartGuard when Qt cannot start it.
QString displayProblem(int argc, char* argv[]);

// The same line for any platform Qt could not start, its parenthesis naming what Qt was to
// try: "(DISPLAY=:99)" for X11, "(WAYLAND_DISPLAY=wayland-0, DISPLAY=:0)" in a Wayland
// session (Qt falls back to X11 there), "(-platform eglfs)" or "(QT_QPA_PLATFORM=eglfs)" for
// another platform chosen. Names in it are shown as visibleText() shows them.
QString platformProblem(int argc, char* argv[]);

// Qt's own messages (English warnings about plugins, fonts, image limits, the runtime folder)
// are not for the user of this program, who is told what matters in Arabic by the program
// itself: from this call on they are dropped. A fatal message while a PlatformStartGuard
// lives ends the program as the guard says; any other fatal message is a fault of the
// program, and is printed before Qt ends the program with an abort. Call it first in main():
// it also takes away QT_FATAL_WARNINGS and QT_FATAL_CRITICALS, with which Qt would abort on a
// warning no one sees.
void dropQtMessages();

// Made around the application object's construction, when Qt starts its platform. While it
// lives, a fatal message from Qt (the platform could not be started: no display, a Wayland
// display that does not answer, a platform that does not exist) prints `line` on standard
// error and ends the program at once with exit code 1, where Qt would abort. Needs
// dropQtMessages().
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(const QString& line);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    QByteArray line_;
};

// Sets up the application for the Arabic, right-to-left user interface: the title, the
// right-to-left layout direction (Qt then mirrors the menu bar, the labels, the text boxes
// and its own dialogs), the Arabic locale, and the Arabic translations of Qt's own dialogs
// and buttons; "&" letters work with Alt but are not underlined, since the underline would
// break the joining of Arabic letters. Returns false when those translations are not installed; the
// program then shows Qt's English button texts and runs all the same.
bool setUpArabicApplication(QApplication& app);

}  // namespace toolkit
