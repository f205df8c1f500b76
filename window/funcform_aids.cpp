// SPDX-License-Identifier: GPL-3.0-or-later

// What the graph shows besides its curves, and the aids that follow the mouse. Numbers on
// the axes, light grid lines at the numbered places and the digits they are written in are
// the scene's: part of the picture on the screen and of every picture made of it. The
// coordinates of the point under the mouse and the trace point are painted over the drawing
// area on the screen only. Each can be switched off in "خيارات"; the choice is kept for the
// next run.
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "plotting/axis_labels.h"
#include "plotting/drawing_session.h"
#include "scene/renderer.h"
#include "scene/screen_scene.h"
#include "toolkit/picture_view.h"
#include "window/funcform.h"
#include "window/user_settings.h"

namespace window {

namespace {

constexpr char AxisNumbersAid[] = "axisNumbers";
constexpr char GridLinesAid[] = "gridLines";
constexpr char ArabicDigitsAid[] = "arabicDigits";
constexpr char CoordinatesAid[] = "coordinates";

}  // namespace

void TFuncForm::buildAidItems(QMenu* menu) {
    const auto item = [&](const char* name, const char* caption, const char* aid, bool fallback,
                          bool ofTheScene) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setProperty("aid", QByteArray(aid));  // a lesson keeps the aids by name
        action->setChecked(UserSettings().aid(aid, fallback));
        connect(action, &QAction::toggled, this, [this, aid, ofTheScene](bool shown) {
            UserSettings().setAid(aid, shown);
            if (ofTheScene) sceneOptionsChanged();
            funcimg1->update();
        });
        return action;
    };
    AxisNumbersM = item("AxisNumbersM", "أرقام المحاور", AxisNumbersAid, true, true);
    GridLinesM = item("GridLinesM", "خطوط الشبكة", GridLinesAid, true, true);
    ArabicDigitsM = item("ArabicDigitsM", "الأرقام ٠ ١ ٢", ArabicDigitsAid, false, true);
    CoordinatesM = item("CoordinatesM", "الإحداثيات تحت الفأرة", CoordinatesAid, true, false);
}

scene::SceneOptions TFuncForm::sceneOptions() const {
    scene::SceneOptions options;
    options.axisNumbers = AxisNumbersM->isChecked();
    options.gridLines = GridLinesM->isChecked();
    options.legend = LegendM->isChecked();
    options.specialPoints = SpecialPointsM->isChecked();
    options.digits = shownDigits();
    return options;
}

void TFuncForm::sceneOptionsChanged() {
    // The items are made one after another; the scene takes them once they all are.
    if (!screen_ || !LegendM || !SpecialPointsM) return;
    screen_->setOptions(sceneOptions());
    funcimg1->update();
}

void TFuncForm::aidsMouseAt(std::optional<QPoint> pixel) {
    if (pixel == aidsMouse_) return;
    aidsMouse_ = pixel;
    if (CoordinatesM->isChecked() || TracePointM->isChecked() || SpecialPointsM->isChecked())
        funcimg1->update();
}

void TFuncForm::chooseShownImages() {
    if (session_->areaPicture() == plotting::AreaPicture::Scene) {
        funcimg1->setOverlay(&screen_->image());
    } else {
        funcimg1->setOverlay(&session_->windowImage());
    }
}

// Nothing is shown before the first draw: the title picture has no axes to number. The
// first version's picture has its own frame and curves; the scene's numbers, grid, special
// points and legend go over it here, as they go into the scene itself.
void TFuncForm::paintAids(QPainter& painter) {
    if (session_->areaPicture() == plotting::AreaPicture::Start) return;
    const plotting::GraphFrame& frame = session_->frame();
    const plotting::Digits digits = shownDigits();
    if (session_->areaPicture() == plotting::AreaPicture::FirstVersion) {
        painter.save();
        scene::paintAnnotations(painter, screen_->screenScene());
        painter.restore();
    }

    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics(font);
    paintSpecialPointLabel(painter, metrics, digits);
    paintTracePoint(painter, metrics, digits);

    if (CoordinatesM->isChecked() && aidsMouse_) {
        const QString text = plotting::coordinatesText(frame, *aidsMouse_, digits);
        const QRect box(QPoint(4, 4), QSize(metrics.horizontalAdvance(text) + 12, metrics.height() + 6));
        painter.fillRect(box, QColor(255, 255, 255, 220));
        painter.setPen(Qt::black);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

}  // namespace window
