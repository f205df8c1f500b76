// SPDX-License-Identifier: GPL-3.0-or-later

// The picture commands of the file menu: opening a picture to draw on, saving the picture
// (the scene, or the first version's picture without its frame), and printing the scene.
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "scene/renderer.h"
#include "scene/scene.h"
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
    // The scene is saved as it is painted, at the area's size, in 24-bit colour.
    const bool scene = session_->areaPicture() == plotting::AreaPicture::Scene;
    const QImage scenePicture = scene ? areaPictureImage() : QImage();
    for (;;) {
        bool saved = false;
        const auto save = [&](const QImage& picture, const toolkit::PicturePalette& palette) {
            try {
                toolkit::savePicture(picture, name, palette);
                saved = true;
            } catch (const toolkit::FileRefused&) {
                throw;
            } catch (const toolkit::ToolkitError&) {
            }
        };
        if (scene) {
            save(scenePicture, {});
        } else {
            session_->withoutFrame([&](const QImage& picture) { save(picture, picturePalette_); });
        }
        if (saved) return;
        const toolkit::DialogResult retry = toolkit::showErrorMessage(
            dialogs_, retrySaveText(), toolkit::MessageButtons::OkCancel);
        if (retry != toolkit::DialogResult::Ok) return;
    }
}

void TFuncForm::PrintMClick() {
    if (drawCommandRunning()) return;
    // The printer's own dots: the graph is painted as vectors at the printer's resolution.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const plotting::GraphFrame& frame = session_->frame();
    const QSizeF area(std::max(1, frame.AreaWidth), std::max(1, frame.AreaHeight));
    // The preview opens on the orientation that suits the area, a wide one on a landscape
    // page; the user may still turn the page there for this job.
    printer_->setPageOrientation(toolkit::pageOrientationFor(area.toSize()));
    // The scene, from the curves, whatever the screen shows: the first version's picture is
    // a screen's bitmap, and the page has room for smooth lines. Black on white on request,
    // for photocopies.
    scene::Scene printed = pictureScene();
    printed.paths.clear();
    printed.options.blackOnWhite = PrintBlackOnWhiteM->isChecked();
    const toolkit::PrintSize size = PrintActualSizeM->isChecked() ? toolkit::PrintSize::ActualSize
                                                                  : toolkit::PrintSize::FitPage;
    // The preview paints the pages as often as it needs them; the curves are sampled once
    // for the printer's density. A cancelled preview, or a job that fails (its error box comes
    // once the preview has closed), leaves the session as it was.
    bool sampled = false;
    dialogs_.previewPrint(*printer_, [&](QPrinter& printer) {
        toolkit::printScene(printer, area, size, [&](QPainter& painter) {
            if (!sampled) {
                const double density = std::clamp(painter.transform().m11(), 1.0, 4.0);
                scene::sampleCurves(printed, density);
                sampled = true;
            }
            scene::paintScene(painter, printed);
        });
    });
}

}  // namespace window
