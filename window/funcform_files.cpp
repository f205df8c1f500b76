// The picture commands of the file menu: opening a picture to draw on, saving the picture
// without the frame, and printing it.
#include <QFileInfo>
#include <QPrinter>

#include "plotting/frame_lines.h"
#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/picture_dialogs.h"
#include "toolkit/picture_file.h"
#include "toolkit/picture_print.h"
#include "toolkit/picture_view.h"
#include "window/funcform_drawing.h"

namespace window {

namespace {

// The message for a file that is not there, around its name.
QString missingFileText(const QString& name) {
    return QStringLiteral("ـ  ") + name + QStringLiteral(" ملف غير موجود");
}

QString retrySaveText() {
    return QStringLiteral("خطأ أثناء التخزين! هل أعيد المحاولة؟");
}

}  // namespace

bool TFuncForm::frameOnPicture() const {
    return !flags_.FirstResize || pictureOpened_;
}

void TFuncForm::OpenMClick() {
    // The menus are held during a trace; a command arriving meanwhile has nothing to do.
    if (drawCommandRunning()) return;
    openRequest_.initialFolder = flags_.FilePrefix;
    const std::optional<QString> chosen = dialogs_.openFile(openRequest_);
    if (!chosen) return;
    openRequest_.fileName = *chosen;

    const QString name = toolkit::openedPictureName(*chosen);
    if (!QFileInfo(name).isFile()) {
        toolkit::showErrorMessage(dialogs_, missingFileText(name));
        return;
    }
    // A file that does not read as a picture raises here: the handler ends with the error
    // box, the picture as it was and no frame painted.
    toolkit::PicturePalette palette;
    funcimg1->setPicture(toolkit::loadPicture(name, palette));
    picturePalette_ = std::move(palette);
    showPictureAfresh();
    pictureOpened_ = true;
    // The picture is the new background; the curves drawn before went with the old one.
    drawing_->backgroundPicture = funcimg1->picture();
    drawing_->curves.clear();
    plotting::DrawLines(frame_, drawing_->surfaces);
}

void TFuncForm::SaveMClick() {
    if (drawCommandRunning()) return;
    saveRequest_.initialFolder = flags_.FilePrefix;
    const std::optional<QString> chosen = dialogs_.saveFile(saveRequest_);
    if (!chosen) return;
    saveRequest_.fileName = *chosen;
    const QString name = toolkit::savedPictureName(*chosen);

    // The file gets the curves and the background without the frame: the frame comes off
    // both surfaces for the writing and goes back on afterwards, however the command ends.
    struct FrameOff {
        TFuncForm& form;
        bool framed;
        FrameOff(TFuncForm& form, bool framed) : form(form), framed(framed) {
            if (framed) plotting::DrawLines(form.frame_, form.drawing_->surfaces);
        }
        ~FrameOff() {
            if (framed) plotting::DrawLines(form.frame_, form.drawing_->surfaces);
        }
    } frameOff(*this, frameOnPicture());

    // Every failure of the writing asks whether to try again, until it succeeds or the user
    // gives up; the file writer leaves an existing file as it was after a failure.
    // Only a file that could not be written is offered again: anything else (no memory left
    // for the file's bytes, ...) ends the command, and the handler guard reports it.
    for (;;) {
        try {
            toolkit::savePicture(funcimg1->picture(), name, picturePalette_);
            return;
        } catch (const toolkit::ToolkitError&) {
        }
        const toolkit::DialogResult retry = toolkit::showErrorMessage(
            dialogs_, retrySaveText(), toolkit::MessageButtons::OkCancel);
        if (retry != toolkit::DialogResult::Ok) return;
    }
}

void TFuncForm::PrintMClick() {
    if (drawCommandRunning()) return;
    // The printer's own dots, so that one dot prints one pixel.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!dialogs_.choosePrinter(*printer_)) return;
    // The picture as the window shows it, frame included. A job that fails raises, and the
    // error box reports it.
    toolkit::printPicture(funcimg1->picture(), *printer_);
}

}  // namespace window
