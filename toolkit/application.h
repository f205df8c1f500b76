// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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
// command line), it ends the program with an abort. So the display is opened and closed
// here first, through the X library Qt's X11 platform loads anyway (found at run time, so
// the program needs nothing more to build). Another platform is left to Qt.
QString displayProblem(int argc, char* argv[]);

// Sets up the application for the Arabic, right-to-left user interface: the title, the
// right-to-left layout direction (Qt then mirrors the menu bar, the labels, the text boxes
// and its own dialogs), the Arabic locale, and the Arabic translations of Qt's own dialogs
// and buttons; "&" letters work with Alt but are not underlined, since the underline would
// break the joining of Arabic letters. Returns false when those translations are not installed; the
// program then shows Qt's English button texts and runs all the same.
bool setUpArabicApplication(QApplication& app);

}  // namespace toolkit
