// SPDX-License-Identifier: GPL-3.0-or-later

// The live view of the graph: the wheel and Ctrl++ / Ctrl+- zoom, the curves may follow the
// axes, the curves' line width, the legend listing the curves (a click picks the one the
// trace point follows, a right click hides, removes or recolours it) and the trace point
// with its value. The legend and the trace point are painted over the drawing area like the
// other aids, never into the picture.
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
#include "toolkit/codepage.h"
#include "toolkit/color_grid.h"
#include "toolkit/formula_display.h"
#include "toolkit/picture_view.h"
#include "window/funcform.h"
#include "window/user_settings.h"

namespace window {

namespace {

constexpr char FollowAxesSetting[] = "followAxes";
constexpr char LegendAid[] = "legend";
constexpr char TracePointAid[] = "tracePoint";

// A wheel notch is 120 eighths of a degree.
constexpr int kNotch = 120;
// The legend's rows: a colour sample, then the formula, right to left.
constexpr int kSampleWidth = 18;
constexpr int kLegendMargin = 6;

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

    FollowAxesM = menu->addAction(QStringLiteral("المنحنيات تتبع المحاور"));
    FollowAxesM->setObjectName(QStringLiteral("FollowAxesM"));
    FollowAxesM->setCheckable(true);
    FollowAxesM->setProperty("aid", QLatin1String(FollowAxesSetting));
    FollowAxesM->setChecked(UserSettings().aid(FollowAxesSetting, false));
    session_->setFollowAxes(FollowAxesM->isChecked());
    connect(FollowAxesM, &QAction::toggled, this, [this](bool follow) {
        UserSettings().setAid(FollowAxesSetting, follow);
        guard_.run([&] { session_->setFollowAxes(follow); });
        funcimg1->update();
    });

    catchUpTimer_ = new QTimer(this);
    catchUpTimer_->setSingleShot(true);
    // About one screen frame: a drag is drawn at most this often, its last position always.
    catchUpTimer_->setInterval(16);
    connect(catchUpTimer_, &QTimer::timeout, this, [this] {
        guard_.run([&] { session_->catchUp(); });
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

void TFuncForm::scheduleCatchUp() {
    if (!catchUpTimer_->isActive()) catchUpTimer_->start();
}

// ---- Zoom ----

void TFuncForm::wheelOnArea(QWheelEvent* event) {
    if (flags_.FirstResize || session_->running()) return;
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
    if (flags_.FirstResize || session_->running()) return;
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
    const std::vector<plotting::Curve>& curves = session_->curves();
    if (curves.empty()) return std::nullopt;
    if (selectedCurve_ && *selectedCurve_ < curves.size()) return selectedCurve_;
    return curves.size() - 1;
}

QRect TFuncForm::legendRow(std::size_t index) const {
    for (const auto& [row, shown] : legendRows_) {
        if (shown == index) return row;
    }
    return {};
}

bool TFuncForm::legendPressed(Qt::MouseButton button, QPoint pos) {
    if (!LegendM->isChecked() || flags_.FirstResize) return false;
    for (const auto& [row, index] : legendRows_) {
        if (!row.contains(pos)) continue;
        selectedCurve_ = index;
        funcimg1->update();
        if (button == Qt::RightButton) showCurveMenu(index, funcimg1->mapToGlobal(pos));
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
        if (selectedCurve_ == index) selectedCurve_.reset();
        if (selectedCurve_ && *selectedCurve_ > index) --*selectedCurve_;
    } else if (picked) {
        session_->setCurveColor(index, *picked);
    }
    funcimg1->update();
}

void TFuncForm::paintLegend(QPainter& painter, const QFontMetrics& metrics) {
    legendRows_.clear();
    const std::vector<plotting::Curve>& curves = session_->curves();
    if (!LegendM->isChecked() || curves.empty()) return;
    const std::optional<std::size_t> traced = tracedCurve();
    std::vector<QString> texts;
    int textWidth = 0;
    for (const plotting::Curve& curve : curves) {
        texts.push_back(toolkit::displayFormula(toolkit::fromCodePage(curve.typed)));
        // The marks that keep a formula right to left have no advance of their own, but the
        // shaped text may reach past its advance (a mirrored bracket): room for both.
        textWidth = std::max({textWidth, metrics.horizontalAdvance(texts.back()),
                              metrics.boundingRect(texts.back()).width()});
    }
    textWidth += 4;
    const int rowHeight = metrics.height() + 4;
    const int width = kSampleWidth + 3 * kLegendMargin + textWidth;
    const int height = rowHeight * int(curves.size()) + kLegendMargin;
    // The top right corner: where a right-to-left reader starts.
    const QRect box(frame().AreaWidth - width - 6, 6, width, height);
    painter.fillRect(box, QColor(255, 255, 255, 225));
    painter.setPen(QColor(90, 90, 90));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const QRect row(box.left() + 1, box.top() + kLegendMargin / 2 + int(i) * rowHeight,
                        box.width() - 2, rowHeight);
        legendRows_.push_back({row, i});
        if (traced == i) painter.fillRect(row, QColor(0, 120, 215, 45));
        const int middle = row.center().y();
        const QRect sample(row.right() - kLegendMargin - kSampleWidth, middle - 1, kSampleWidth,
                           std::clamp(curves[i].width, 1, 3) + 1);
        painter.fillRect(sample, curves[i].line);
        painter.setPen(curves[i].visible ? QColor(Qt::black) : QColor(150, 150, 150));
        const QRect text(row.left() + kLegendMargin, row.top(),
                         row.width() - kSampleWidth - 3 * kLegendMargin, row.height());
        painter.drawText(text, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, texts[i]);
    }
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
    if (point.row && *point.row >= 0 && *point.row < area.AreaHeight) {
        at.setY(*point.row);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(curve.line);
        painter.drawEllipse(QPointF(at), 4.5, 4.5);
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
