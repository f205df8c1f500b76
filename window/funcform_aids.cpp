// SPDX-License-Identifier: GPL-3.0-or-later

// The graph's on-screen aids, painted over the drawing area and never into the picture that
// is saved, opened or printed: numbers on the axes, light grid lines at the numbered places,
// and the coordinates of the point under the mouse. Each can be switched off in "خيارات";
// the choice is kept for the next run.
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "plotting/axis_labels.h"
#include "plotting/drawing_session.h"
#include "toolkit/picture_view.h"
#include "window/funcform.h"
#include "window/user_settings.h"

namespace window {

namespace {

constexpr char AxisNumbersAid[] = "axisNumbers";
constexpr char GridLinesAid[] = "gridLines";
constexpr char ArabicDigitsAid[] = "arabicDigits";
constexpr char CoordinatesAid[] = "coordinates";

// Keeps a label of `size` whose preferred top left is `at` inside the area.
QPoint inside(QPoint at, QSize size, QSize area) {
    return {std::clamp(at.x(), 2, std::max(2, area.width() - size.width() - 2)),
            std::clamp(at.y(), 2, std::max(2, area.height() - size.height() - 2))};
}

}  // namespace

void TFuncForm::buildAidItems(QMenu* menu) {
    const auto item = [&](const char* name, const char* caption, const char* aid, bool fallback) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setProperty("aid", QByteArray(aid));  // a lesson keeps the aids by name
        action->setChecked(UserSettings().aid(aid, fallback));
        connect(action, &QAction::triggered, this, [this, aid](bool shown) {
            UserSettings().setAid(aid, shown);
            funcimg1->update();
        });
        return action;
    };
    AxisNumbersM = item("AxisNumbersM", "أرقام المحاور", AxisNumbersAid, true);
    GridLinesM = item("GridLinesM", "خطوط الشبكة", GridLinesAid, true);
    ArabicDigitsM = item("ArabicDigitsM", "الأرقام ٠ ١ ٢", ArabicDigitsAid, false);
    CoordinatesM = item("CoordinatesM", "الإحداثيات تحت الفأرة", CoordinatesAid, true);
}

void TFuncForm::aidsMouseAt(std::optional<QPoint> pixel) {
    if (pixel == aidsMouse_) return;
    aidsMouse_ = pixel;
    if (CoordinatesM->isChecked() || TracePointM->isChecked() || SpecialPointsM->isChecked())
        funcimg1->update();
}

// Nothing is shown before the first draw: the title picture has no axes to number.
void TFuncForm::paintAids(QPainter& painter) {
    if (flags_.FirstResize) return;
    const plotting::GraphFrame& frame = session_->frame();
    const plotting::Digits digits =
        ArabicDigitsM->isChecked() ? plotting::Digits::ArabicIndic : plotting::Digits::European;
    const QSize area(frame.AreaWidth, frame.AreaHeight);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<plotting::AxisLabel> xs = plotting::xAxisLabels(frame, digits);
    const std::vector<plotting::AxisLabel> ys = plotting::yAxisLabels(frame, digits);

    if (GridLinesM->isChecked()) {
        QColor grid = frame.LineColor;
        grid.setAlpha(60);
        painter.setPen(grid);
        for (const plotting::AxisLabel& x : xs) painter.drawLine(x.pixel, 0, x.pixel, area.height() - 1);
        for (const plotting::AxisLabel& y : ys) painter.drawLine(0, y.pixel, area.width() - 1, y.pixel);
    }

    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    if (AxisNumbersM->isChecked()) {
        painter.setPen(frame.LineColor);
        // Under the x axis and right of the y axis, or along the area's edge when the axis is
        // off the area.
        for (const plotting::AxisLabel& x : xs) {
            const QSize size(metrics.horizontalAdvance(x.text), metrics.height());
            const QPoint at = inside({x.pixel - size.width() / 2, frame.OriginY + 4}, size, area);
            painter.drawText(QRect(at, size), Qt::AlignCenter | Qt::TextForceLeftToRight, x.text);
        }
        for (const plotting::AxisLabel& y : ys) {
            const QSize size(metrics.horizontalAdvance(y.text), metrics.height());
            const QPoint at = inside({frame.OriginX + 5, y.pixel - size.height() / 2}, size, area);
            painter.drawText(QRect(at, size), Qt::AlignCenter | Qt::TextForceLeftToRight, y.text);
        }
    }

    paintLegend(painter, metrics);
    paintSpecialPoints(painter, metrics, digits);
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
