// SPDX-License-Identifier: GPL-3.0-or-later

// The learning tools: the panel "جدول القيم" (F4) with the table of values of a curve, and
// the special points of the curve the trace point follows ("النقاط الخاصة"), which the scene
// marks, with their coordinates shown over the drawing area when the mouse is over one.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "plotting/drawing_session.h"
#include "scene/screen_scene.h"
#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/picture_view.h"
#include "window/funcform.h"
#include "window/user_settings.h"
#include "window/value_table_panel.h"

namespace window {

namespace {

constexpr char SpecialPointsAid[] = "specialPoints";
// How close the mouse must come to a mark, in pixels, for its coordinates to show.
constexpr int kMarkReach = 6;

}  // namespace

void TFuncForm::buildTableItems(QMenu* menu) {
    TableM = menu->addAction(QStringLiteral("جدول القيم"));
    TableM->setObjectName(QStringLiteral("TableM"));
    TableM->setCheckable(true);
    TableM->setShortcut(QKeySequence(Qt::Key_F4));

    SpecialPointsM = menu->addAction(QStringLiteral("النقاط الخاصة"));
    SpecialPointsM->setObjectName(QStringLiteral("SpecialPointsM"));
    SpecialPointsM->setCheckable(true);
    SpecialPointsM->setProperty("aid", QLatin1String(SpecialPointsAid));
    SpecialPointsM->setChecked(UserSettings().aid(SpecialPointsAid, true));
    connect(SpecialPointsM, &QAction::toggled, this, [this](bool shown) {
        UserSettings().setAid(SpecialPointsAid, shown);
        sceneOptionsChanged();
    });

    connect(TableM, &QAction::triggered, this, [this](bool shown) {
        guard_.run([&] {
            if (shown) buildTablePanel();
            if (!tablePanel_) return;
            // The first time, the panel floats beside the window, left of it where the
            // screen has room (else right of it), so that the drawing area keeps its size and what it shows; a
            // double click on its title docks it.
            if (shown && !tablePanelPlaced_) {
                tablePanelPlaced_ = true;
                tablePanel_->setFloating(true);
                const int width = std::max(tablePanel_->sizeHint().width(), 220);
                QRect place(frameGeometry().left() - width, geometry().top(), width, height());
                if (const QScreen* screen = this->screen()) {
                    const QRect room = screen->availableGeometry();
                    // No room on the left: on the right, if there is room there.
                    if (place.left() < room.left() && frameGeometry().right() + width <= room.right())
                        place.moveLeft(frameGeometry().right() + 1);
                    place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() - width)));
                    place.moveTop(std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() - place.height())));
                }
                tablePanel_->setGeometry(place);
            }
            tablePanel_->setVisible(shown);
            if (shown) {
                tableKey_.clear();
                syncTablePanel();
                tablePanel_->resetRange();
            }
        });
    });
}

// The panel is made when it is first asked for, not with the window: most lessons never
// open it. Once made it stays, hidden or shown.
void TFuncForm::buildTablePanel() {
    if (tablePanel_) return;
    tablePanel_ = new ValueTablePanel(this);
    addDockWidget(Qt::LeftDockWidgetArea, tablePanel_);
    tablePanel_->hide();
    // Closed by its own button: the item follows.
    connect(tablePanel_, &QDockWidget::visibilityChanged, this, [this](bool) {
        TableM->setChecked(!tablePanel_->isHidden());
    });
    tablePanel_->curveChosen = [this](std::size_t index) {
        guard_.run([&] { chooseCurve(index); });
    };
    tablePanel_->rowChosen = [this](double x) {
        guard_.run([&] {
            const plotting::GraphFrame& area = frame();
            traceColumn_ = int(std::lround(area.OriginX + x * area.UnitX));
            funcimg1->update();
        });
    };
    tablePanel_->copyRequested = [](const QString& text) { QApplication::clipboard()->setText(text); };
    tablePanel_->saveRequested = [this] { guard_.run([&] { saveTable(); }); };
}

QMenu* TFuncForm::createPopupMenu() {
    buildTablePanel();
    return QMainWindow::createPopupMenu();
}

// What the panel and the marks depend on: the curves, the one followed, the frame, the digits.
QString TFuncForm::viewKey(plotting::Digits digits) const {
    QString key;
    for (const plotting::Curve& curve : session_->curves()) {
        key += QString::fromLatin1(QByteArray::fromStdString(curve.coded).toHex()) + u'|' +
               QString::fromLatin1(QByteArray::fromStdString(curve.typed).toHex()) +
               QStringLiteral("|%1%2%3%4;").arg(int(curve.arithmetic)).arg(curve.integerPart)
                   .arg(curve.visible).arg(curve.line.rgb());
    }
    const plotting::GraphFrame& f = frame();
    key += QStringLiteral("#%1,%2,%3,%4,%5,%6,%7,%8")
               .arg(f.AreaWidth).arg(f.AreaHeight).arg(f.OriginX).arg(f.OriginY)
               .arg(f.UnitX).arg(f.UnitY).arg(int(digits))
               .arg(tracedCurve() ? qlonglong(*tracedCurve()) : -1);
    return key;
}

plotting::Digits TFuncForm::shownDigits() const {
    return ArabicDigitsM->isChecked() ? plotting::Digits::ArabicIndic : plotting::Digits::European;
}

void TFuncForm::syncTablePanel() {
    if (!tablePanel_ || tablePanel_->isHidden() || flags_.FirstResize) return;
    const QString key = viewKey(shownDigits());
    if (key == tableKey_) return;
    tableKey_ = key;
    tablePanel_->showCurves(session_->curves(), tracedCurve(), frame(), shownDigits());
}

// The coordinates of the special point under the mouse, beside its mark; the marks are the
// scene's.
void TFuncForm::paintSpecialPointLabel(QPainter& painter, const QFontMetrics& metrics,
                                       plotting::Digits digits) {
    // The panel follows the curves after a draw, a zoom or a choice in the legend; it is
    // refilled after this paint, outside it.
    if (tablePanel_ && !tablePanel_->isHidden() && viewKey(digits) != tableKey_)
        QTimer::singleShot(0, this, [this] { guard_.run([&] { syncTablePanel(); }); });
    if (!SpecialPointsM->isChecked() || !aidsMouse_) return;
    const plotting::GraphFrame& area = frame();
    std::optional<plotting::SpecialPoint> hovered;
    for (const plotting::SpecialPoint& point : screen_->specialPoints()) {
        const QPointF at(area.OriginX + 0.5 + point.x * area.UnitX,
                         area.OriginY + 0.5 - point.y * area.UnitY);
        if (std::abs(aidsMouse_->x() + 0.5 - at.x()) <= kMarkReach &&
            std::abs(aidsMouse_->y() + 0.5 - at.y()) <= kMarkReach) {
            hovered = point;
            break;
        }
    }
    if (!hovered) return;
    const QString text = specialPointText(*hovered, digits);
    const QSize size(metrics.horizontalAdvance(text) + 12, metrics.height() + 6);
    const QPoint at(int(area.OriginX + hovered->x * area.UnitX), int(area.OriginY - hovered->y * area.UnitY));
    QPoint corner(at.x() - size.width() / 2, at.y() + 10);
    corner.setX(std::clamp(corner.x(), 2, std::max(2, area.AreaWidth - size.width() - 2)));
    corner.setY(std::clamp(corner.y(), 2, std::max(2, area.AreaHeight - size.height() - 2)));
    const QRect label(corner, size);
    painter.fillRect(label, QColor(255, 255, 255, 235));
    painter.setPen(Qt::black);
    painter.drawRect(label.adjusted(0, 0, -1, -1));
    painter.drawText(label, Qt::AlignCenter, text);
}

void TFuncForm::saveTable() {
    const std::optional<QString> path = dialogs_.saveFile(
        {QStringLiteral("جداول CSV *.csv|*.CSV"), QStringLiteral("csv"), QStringLiteral("جدول القيم"), QString()});
    if (!path) return;
    try {
        plotting::saveTableCsv(*path, tablePanel_->rows(), tablePanel_->range());
    } catch (const toolkit::ToolkitError& error) {
        toolkit::showErrorMessage(dialogs_, QStringLiteral("تعذّر حفظ الجدول: ") + error.text());
    }
}

}  // namespace window
