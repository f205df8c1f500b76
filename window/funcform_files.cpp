// SPDX-License-Identifier: GPL-3.0-or-later

// The picture commands of the file menu: opening a picture to draw on, saving the picture
// without the frame, and printing it.
#include <QFileInfo>
#include <QPrinter>

#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"
#include "toolkit/picture_dialogs.h"
#include "toolkit/picture_file.h"
#include "toolkit/picture_print.h"
#include "toolkit/picture_view.h"
#include "window/funcform_drawing.h"

namespace window {

namespace {

// The message for a file that is not there, around its name.
QString missingFileText(const QString& name) {
    return QStringLiteral("ـ  ") + toolkit::isolatedPath(name) + QStringLiteral(" ملف غير موجود");
}

QString retrySaveText() {
    return QStringLiteral("خطأ أثناء التخزين! هل أعيد المحاولة؟");
}

}  // namespace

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
    const QImage picture = toolkit::loadPicture(name, palette);
    picturePalette_ = std::move(palette);
    session_->openPicture(picture);
}

void TFuncForm::SaveMClick() {
    if (drawCommandRunning()) return;
    saveRequest_.initialFolder = flags_.FilePrefix;
    const std::optional<QString> chosen = dialogs_.saveFile(saveRequest_);
    if (!chosen) return;
    saveRequest_.fileName = *chosen;
    const QString name = toolkit::savedPictureName(*chosen);

    // The file gets the curves and the background without the frame: the frame comes off
    // the picture for the writing and goes back on afterwards, however the command ends.
    // Every failure of the writing asks whether to try again, until it succeeds or the user
    // gives up; the file writer leaves an existing file as it was after a failure.
    // Only a file that could not be written is offered again: anything else (no memory left
    // for the file's bytes, ...) ends the command, and the handler guard reports it. So does
    // a name that is no regular file (a pipe, a device, a folder): trying again cannot
    // help, and the box names the file and says what stands there.
    for (;;) {
        bool saved = false;
        session_->withoutFrame([&](const QImage& picture) {
            try {
                toolkit::savePicture(picture, name, picturePalette_);
                saved = true;
            } catch (const toolkit::FileRefused&) {
                throw;
            } catch (const toolkit::ToolkitError&) {
            }
        });
        if (saved) return;
        const toolkit::DialogResult retry = toolkit::showErrorMessage(
            dialogs_, retrySaveText(), toolkit::MessageButtons::OkCancel);
        if (retry != toolkit::DialogResult::Ok) return;
    }
}

void TFuncForm::PrintMClick() {
    if (drawCommandRunning()) return;
    // The printer's own dots: one dot prints one pixel at actual size, and a picture filling
    // the page is placed to the device's dot.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog opens on the orientation that suits the picture, a wide one on a landscape
    // page; the user may still turn the page there for this job.
    printer_->setPageOrientation(toolkit::pageOrientationFor(session_->picture().size()));
    if (!dialogs_.choosePrinter(*printer_)) return;
    // The picture as the window shows it, frame included, filling the page unless the
    // options menu asks for its actual size. A job that fails raises, and the error box
    // reports it.
    const toolkit::PrintSize size = PrintActualSizeM->isChecked() ? toolkit::PrintSize::ActualSize
                                                                  : toolkit::PrintSize::FitPage;
    toolkit::printPicture(session_->picture(), *printer_, size);
}

}  // namespace window
