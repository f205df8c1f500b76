// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPrinter;
class QWidget;

namespace toolkit {

enum class MessageIcon { Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel };
enum class DialogResult { Ok, Cancel };

// A modal message box: its caption, its text, its icon and its buttons.
struct MessageRequest {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Error;
    MessageButtons buttons = MessageButtons::Ok;
};

// A file dialog's settings. The filter is written as pairs "description|patterns" joined
// by "|", patterns separated by ";" (for example "Drawings *.bmp|*.BMP|All files|*.*").
// The default extension is added to a name typed without one.
struct FileRequest {
    QString filter;
    QString defaultExtension;
    QString fileName;
    QString initialFolder;
};

// What the width of an export is measured in: a page's paper width in centimetres (at 300
// dots an inch), or a picture's width in pixels.
enum class ExportWidthUnit { Centimetres, Pixels };

// The size question of an export, asked once its file is chosen: the drawing area's own
// size, or a width of the unit between minimum and maximum, the height following in
// proportion to the area.
struct ExportSizeRequest {
    ExportWidthUnit unit = ExportWidthUnit::Pixels;
    QSize areaSize;
    // The width the dialog proposes, and whether it comes chosen rather than the area's size.
    double width = 0;
    bool widthChosen = false;
    double minimum = 0;
    double maximum = 0;
};

// The answer: the area's own size (no width), or the width chosen.
struct ExportSizeChoice {
    std::optional<double> width;
};

// The modal boxes and dialogs the program shows. The application answers them through
// Qt's own dialogs (QtDialogs); tests answer them with ScriptedDialogs
// (tests/support/scripted_dialogs.h), which records what was asked and never blocks.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a message box and returns the button that closed it (Cancel also for the
    // window's close box).
    virtual DialogResult showMessage(const MessageRequest& request) = 0;
    // The chosen file's name, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    // Lets the user choose and set up the printer; false when the user cancels.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // Shows the print preview of the job that paint paints on the printer it is given: first
    // on the preview's pages (again whenever the user turns the page or sets it up), then on
    // the printer itself when the user prints. True when the job was printed, false when the
    // preview was closed without printing. An exception from paint is not thrown through the
    // dialog: the preview closes and the exception reaches the caller from here.
    virtual bool previewPrint(QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;
    // Pops a context menu up at a point of the screen and returns the action chosen, or
    // nullptr when the menu was closed without one.
    virtual QAction* popUpMenu(QMenu& menu, QPoint globalPos) = 0;
    // How large an export is to be; nothing when the user cancels.
    virtual std::optional<ExportSizeChoice> chooseExportSize(const ExportSizeRequest& request) = 0;
};

// The error message dialog: caption "خطأ", the error icon, the text, OK or OK and Cancel.
DialogResult showErrorMessage(Dialogs& dialogs, const QString& text,
                              MessageButtons buttons = MessageButtons::Ok);

// The standard error box for an error that ended a handler: caption "خطأ", the error's text
// followed by a full stop (an Arabic text as it is), the error icon, OK.
void showStandardError(Dialogs& dialogs, const QString& errorText);

// Calls `show` from the event loop once the window of `widget` is on the screen (exposed),
// at once if it already is; never if the widget is destroyed first. For a box that a window
// has to show while it is being shown: opened from its show handler, the box would come
// before the window and hold up the rest of the start.
void showWhenOnScreen(QWidget& widget, std::function<void()> show);

// The filter of a FileRequest in Qt's form: "Drawings *.bmp (*.BMP *.bmp);;All files (*)".
// Patterns match whatever the case of their letters, as they do on the desktops the
// program's users know.
QString toQtFilter(const QString& filter);

}  // namespace toolkit
