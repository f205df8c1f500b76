// SPDX-License-Identifier: GPL-3.0-or-later

// The live view of the graph: the wheel and Ctrl++ / Ctrl+- zoom, the curves' line width,
// the legend listing the curves (a click picks the one the trace point follows, a right
// click hides, removes or recolours it) and the trace point with its value. The legend is the
// scene's; the trace point is painted over the drawing area on the screen only.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWidgetAction>
#include <algorithm>
#include <cmath>

#include "plotting/curve_value.h"
#include "plotting/drawing_session.h"
#include "plotting/view_zoom.h"
#include "scene/screen_scene.h"
#include "toolkit/codepage.h"
#include "toolkit/color_grid.h"
#include "toolkit/formula_display.h"
#include "toolkit/picture_view.h"
#include "window/funcform.h"
#include "window/user_settings.h"

namespace window {

namespace {

constexpr char LegendAid[] = "legend";
constexpr char TracePointAid[] = "tracePoint";

// A wheel notch is 120 eighths of a degree.
constexpr int kNotch = 120;

}  // namespace

void TFuncForm::buildViewItems(QMenu* menu) {
    ZoomInM = menu->addAction(QStringLiteral("تكبير"));
    ZoomInM->setObjectName(QStringLiteral("ZoomInM"));
    ZoomInM->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(ZoomInM, &QAction::triggered, this, [this] {
        guard_.run([&] { zoomAtCentre(plotting::kZoomStep); });
    });
    ZoomOutM = menu->addAction(QStringLiteral("تصغير"));
    ZoomOutM->setObjectName(QStringLiteral("ZoomOutM"));
    ZoomOutM->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(ZoomOutM, &QAction::triggered, this, [this] {
        guard_.run([&] { zoomAtCentre(1 / plotting::kZoomStep); });
    });

    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    // A moving view stroked its thick lines plainly: once it has rested this long they are
    // painted smoothly.
    settleTimer_->setInterval(150);
    connect(settleTimer_, &QTimer::timeout, this, [this] {
        if (screen_->settle()) funcimg1->update();
    });

    funcimg1->setFocusPolicy(Qt::StrongFocus);
    funcimg1->wheelTurned = [this](QWheelEvent* event) { guard_.run([&] { wheelOnArea(event); }); };
    funcimg1->keyPressed = [this](QKeyEvent* event) {
        bool taken = false;
        guard_.run([&] { taken = keyOnArea(event); });
        return taken;
    };
}

void TFuncForm::buildCurveItems(QMenu* menu) {
    const auto aid = [&](const char* name, const char* caption, const char* setting) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setProperty("aid", QLatin1String(setting));
        action->setChecked(UserSettings().aid(setting, true));
        connect(action, &QAction::toggled, this, [this, setting](bool shown) {
            UserSettings().setAid(setting, shown);
            sceneOptionsChanged();
            funcimg1->update();
        });
        return action;
    };
    LegendM = aid("LegendM", "دليل المنحنيات", LegendAid);
    TracePointM = aid("TracePointM", "نقطة التتبع على المنحنى", TracePointAid);
    LineWidthMenu = menu->addMenu(QStringLiteral("سمك الخط"));
    LineWidthMenu->setObjectName(QStringLiteral("LineWidthMenu"));
    LineWidthMenu->menuAction()->setObjectName(QStringLiteral("LineWidthMenu"));
    auto* widths = new QActionGroup(LineWidthMenu);
    const int chosen = UserSettings().lineWidth();
    session_->setLineWidth(chosen);
    for (int width = 1; width <= 3; ++width) {
        QAction* action = LineWidthMenu->addAction(QString::number(width));
        action->setObjectName(QStringLiteral("LineWidth%1M").arg(width));
        action->setCheckable(true);
        action->setChecked(width == chosen);
        widths->addAction(action);
        connect(action, &QAction::triggered, this, [this, width] {
            UserSettings().setLineWidth(width);
            session_->setLineWidth(width);
        });
    }
}

// ---- Zoom ----

void TFuncForm::wheelOnArea(QWheelEvent* event) {
    if (flags_.FirstResize || !session_->takesViewChanges()) return;
    // Shift turns some wheels sideways.
    const QPoint turn = event->angleDelta();
    wheelRest_ += turn.y() != 0 ? turn.y() : turn.x();
    const int notches = wheelRest_ / kNotch;
    if (notches == 0) return;
    wheelRest_ -= notches * kNotch;
    const double factor = std::pow(plotting::kZoomStep, notches);
    const Qt::KeyboardModifiers keys = event->modifiers();
    const QPoint at = event->position().toPoint();
    if (keys & Qt::ControlModifier) {
        zoomAt(at, factor, 1.0);
    } else if (keys & Qt::ShiftModifier) {
        zoomAt(at, 1.0, factor);
    } else {
        zoomAt(at, factor, factor);
    }
}

void TFuncForm::zoomAt(QPoint at, double factorX, double factorY) {
    if (flags_.FirstResize || !session_->takesViewChanges()) return;
    if (factorX != factorY && NormCheck->isChecked()) {
        // One axis alone: the units are no longer equal.
        NormCheck->setChecked(false);
        NormCheckClick();
    }
    session_->zoom(at, factorX, factorY);
    funcimg1->update();
}

void TFuncForm::zoomAtCentre(double factor) {
    const plotting::GraphFrame& area = frame();
    zoomAt(QPoint(area.AreaWidth / 2, area.AreaHeight / 2), factor, factor);
}

// Left and Right walk the trace point column by column; Home is the axes' reset key.
bool TFuncForm::keyOnArea(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
    if (flags_.FirstResize || session_->curves().empty()) return true;
    const int width = frame().AreaWidth;
    const int from = traceColumn_.value_or(aidsMouse_ ? aidsMouse_->x() : width / 2);
    traceColumn_ = std::clamp(from + (key == Qt::Key_Right ? 1 : -1), 0, width);
    funcimg1->update();
    return true;
}

// ---- The legend ----

std::optional<std::size_t> TFuncForm::tracedCurve() const {
    return session_->chosenCurve();
}

QRect TFuncForm::legendRow(std::size_t index) const {
    if (!LegendM->isChecked() || flags_.FirstResize) return {};
    for (const scene::LegendRow& row : screen_->legendRows()) {
        if (row.curve == index) return row.rect.toAlignedRect();
    }
    return {};
}

void TFuncForm::chooseCurve(std::size_t index) {
    session_->chooseCurve(index);
    // The legend's highlight and the special points are the scene's.
    screen_->changed(false);
    funcimg1->update();
}

bool TFuncForm::legendPressed(Qt::MouseButton button, QPoint pos) {
    if (!LegendM->isChecked() || flags_.FirstResize ||
        session_->areaPicture() == plotting::AreaPicture::Start)
        return false;
    for (const scene::LegendRow& row : screen_->legendRows()) {
        if (!row.rect.contains(QPointF(pos) + QPointF(0.5, 0.5))) continue;
        chooseCurve(row.curve);
        if (button == Qt::RightButton) showCurveMenu(row.curve, funcimg1->mapToGlobal(pos));
        return true;
    }
    return false;
}

void TFuncForm::showCurveMenu(std::size_t index, QPoint pos) {
    if (session_->running() || index >= session_->curves().size()) return;
    // The menu runs an event loop: what it needs of the curve is read before.
    const bool visible = session_->curves()[index].visible;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("CurveMenu"));
    QAction* shown = menu.addAction(QStringLiteral("ظاهر"));
    shown->setObjectName(QStringLiteral("CurveShownM"));
    shown->setCheckable(true);
    shown->setChecked(visible);
    QAction* remove = menu.addAction(QStringLiteral("حذف"));
    remove->setObjectName(QStringLiteral("CurveRemoveM"));
    QMenu* colors = menu.addMenu(QStringLiteral("اللون"));
    colors->setObjectName(QStringLiteral("CurveColorMenu"));
    // The sixteen colours of the colour grid: a click on one takes it.
    auto* gridAction = new QWidgetAction(colors);
    auto* grid = new toolkit::ColorGrid;
    grid->setObjectName(QStringLiteral("CurveColorGrid"));
    gridAction->setDefaultWidget(grid);
    colors->addAction(gridAction);
    std::optional<QColor> picked;
    connect(grid, &toolkit::ColorGrid::changed, &menu, [&] {
        picked = toolkit::ColorGrid::cellColor(grid->ForegroundIndex());
        menu.close();
    });

    QAction* chosen = dialogs_.popUpMenu(menu, pos);
    if (chosen == shown) {
        session_->setCurveVisible(index, !visible);
    } else if (chosen == remove) {
        session_->removeCurve(index);
    } else if (picked) {
        session_->setCurveColor(index, *picked);
    }
    funcimg1->update();
}

// ---- The trace point ----

void TFuncForm::paintTracePoint(QPainter& painter, const QFontMetrics& metrics,
                                plotting::Digits digits) {
    if (!TracePointM->isChecked()) return;
    const std::optional<std::size_t> traced = tracedCurve();
    const std::optional<int> column = traceColumn_ ? traceColumn_
                                      : aidsMouse_ ? std::optional<int>(aidsMouse_->x())
                                                   : std::nullopt;
    if (!traced || !column) return;
    const plotting::Curve& curve = session_->curves()[*traced];
    if (!curve.visible) return;
    const plotting::GraphFrame& area = frame();
    plotting::CurveValues values(curve, area);
    const plotting::CurvePoint point = values.at(*column);
    const QString text = plotting::pointText(area, point.x, point.y, digits);

    QPoint at(*column, area.AreaHeight / 2);
    // The scene draws the curve where its value lies, between the rows; the first version's
    // picture on the row its tracer took.
    const bool scene = session_->areaPicture() == plotting::AreaPicture::Scene;
    if (point.row && *point.row >= 0 && *point.row < area.AreaHeight) {
        at.setY(*point.row);
        const QPointF centre =
            scene && point.y ? QPointF(*column + 0.5, area.OriginY + 0.5 - *point.y * area.UnitY)
                             : QPointF(at);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(curve.line);
        painter.drawEllipse(centre, 4.5, 4.5);
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    const QSize size(metrics.horizontalAdvance(text) + 12, metrics.height() + 6);
    // Beside the point, on the side with room, inside the area.
    QPoint corner(at.x() + 10, at.y() - size.height() - 8);
    if (corner.x() + size.width() > area.AreaWidth) corner.setX(at.x() - 10 - size.width());
    corner.setX(std::clamp(corner.x(), 2, std::max(2, area.AreaWidth - size.width() - 2)));
    corner.setY(std::clamp(corner.y(), 2, std::max(2, area.AreaHeight - size.height() - 2)));
    const QRect label(corner, size);
    painter.fillRect(label, QColor(255, 255, 230, 235));
    painter.setPen(curve.line.lightness() > 200 ? QColor(Qt::black) : curve.line);
    painter.drawRect(label.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(label, Qt::AlignCenter, text);
}

}  // namespace window
