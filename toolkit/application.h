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

// Why no window can be opened on this machine, or an empty text when one can: with no X11
// or Wayland display named in the environment and no Qt platform chosen, Qt would end the
// program with an abort and a message few users understand.
QString missingDisplayReason();

// Sets up the application for the Arabic, right-to-left user interface: the title, the
// right-to-left layout direction (Qt then mirrors the menu bar, the labels, the text boxes
// and its own dialogs), the Arabic locale, and the Arabic translations of Qt's own dialogs
// and buttons; "&" letters work with Alt but are not underlined, since the underline would
// break the joining of Arabic letters. Returns false when those translations are not installed; the
// program then shows Qt's English button texts and runs all the same.
bool setUpArabicApplication(QApplication& app);

}  // namespace toolkit
