// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/color_grid.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

namespace toolkit {

namespace {

constexpr int kCells = ColorGrid::kColumns * ColorGrid::kRows;

struct Cell {
    QRgb rgb;
    const char* name;  // UTF-8
};

// The first eight and the last eight colours of the classic 20-colour desktop palette.
constexpr std::array<Cell, kCells> kCellTable{{
    {qRgb(0, 0, 0), "أسود"},
    {qRgb(128, 0, 0), "عنابي"},
    {qRgb(0, 128, 0), "أخضر"},
    {qRgb(128, 128, 0), "زيتوني"},
    {qRgb(0, 0, 128), "كحلي"},
    {qRgb(128, 0, 128), "أرجواني"},
    {qRgb(0, 128, 128), "فيروزي"},
    {qRgb(192, 192, 192), "فضي"},
    {qRgb(128, 128, 128), "رمادي"},
    {qRgb(255, 0, 0), "أحمر"},
    {qRgb(0, 255, 0), "أخضر فاتح"},
    {qRgb(255, 255, 0), "أصفر"},
    {qRgb(0, 0, 255), "أزرق"},
    {qRgb(255, 0, 255), "فوشيا"},
    {qRgb(0, 255, 255), "سماوي"},
    {qRgb(255, 255, 255), "أبيض"},
}};

bool inRange(int index) {
    return index >= 0 && index < kCells;
}

// Black on light cells, white on dark ones, so a mark reads on every colour.
QColor contrastingColor(const QColor& cell) {
    const int luma = (299 * cell.red() + 587 * cell.green() + 114 * cell.blue()) / 1000;
    return luma >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent) {
    setFixedSize(kColumns * kCellWidth, kRows * kCellHeight);
    // Tab reaches the grid for the keyboard; a click does not take the focus away from the
    // control the user was typing in.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ColorGrid::sizeHint() const {
    return {kColumns * kCellWidth, kRows * kCellHeight};
}

void ColorGrid::setForegroundIndex(int index) {
    if (index == foreground_) return;
    foreground_ = index;
    update();
    emit changed();
}

void ColorGrid::setBackgroundIndex(int index) {
    if (index == background_) return;
    background_ = index;
    update();
    emit changed();
}

QColor ColorGrid::cellColor(int index) {
    return inRange(index) ? QColor(kCellTable[index].rgb) : QColor();
}

QString ColorGrid::cellName(int index) {
    return inRange(index) ? QString::fromUtf8(kCellTable[index].name) : QString();
}

QRect ColorGrid::cellRect(int index) {
    if (!inRange(index)) return {};
    return {(index % kColumns) * kCellWidth, (index / kColumns) * kCellHeight, kCellWidth,
            kCellHeight};
}

int ColorGrid::cellAt(QPoint pos) {
    // Floor division, so that points left of or above the grid fall to column or row 0
    // rather than being rounded toward it.
    const int column =
        std::clamp(static_cast<int>(std::floor(pos.x() / double(kCellWidth))), 0, kColumns - 1);
    const int row =
        std::clamp(static_cast<int>(std::floor(pos.y() / double(kCellHeight))), 0, kRows - 1);
    return kColumns * row + column;
}

void ColorGrid::setIndexFor(Qt::MouseButton button, int index) {
    if (button == Qt::LeftButton)
        setForegroundIndex(index);
    else
        setBackgroundIndex(index);
}

bool ColorGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = cellAt(help->pos());
        // The tip stays up while the mouse is over the same cell and follows it to the next.
        QToolTip::showText(help->globalPos(), cellName(index), this, cellRect(index));
        return true;
    }
    return QWidget::event(event);
}

void ColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The 1-pixel gaps between the cells (and round the grid) show the window's frame colour.
    painter.fillRect(rect(), palette().color(QPalette::Mid));

    QFont markFont = font();
    markFont.setBold(true);
    markFont.setPixelSize(13);
    painter.setFont(markFont);

    for (int index = 0; index < kCells; ++index) {
        const QRect cell = cellRect(index).adjusted(1, 1, -1, -1);
        const QColor color = cellColor(index);
        painter.fillRect(cell, color);

        // An index outside 0..15 marks no cell at all.
        const bool isForeground = index == foreground_;
        const bool isBackground = index == background_;
        if (!isForeground && !isBackground) continue;
        const char* mark = isForeground && isBackground ? "FB" : isForeground ? "FG" : "BG";
        painter.setPen(contrastingColor(color));
        painter.drawText(cell, Qt::AlignCenter, QString::fromLatin1(mark));
    }

    if (hasFocus()) {
        // A dotted frame round the cell the arrow keys move, or round the whole grid while
        // the foreground index lies outside it.
        painter.setBrush(Qt::NoBrush);
        if (inRange(foreground_)) {
            painter.setPen(QPen(contrastingColor(cellColor(foreground_)), 1, Qt::DotLine));
            painter.drawRect(cellRect(foreground_).adjusted(3, 3, -4, -4));
        } else {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
}

void ColorGrid::mousePressEvent(QMouseEvent* event) {
    // A second button pressed during a drag does not take the drag over.
    if (dragButton_ != Qt::NoButton) return;
    dragButton_ = event->button();
    setIndexFor(dragButton_, cellAt(event->position().toPoint()));
}

void ColorGrid::mouseMoveEvent(QMouseEvent* event) {
    if (dragButton_ == Qt::NoButton) return;
    if (!(event->buttons() & dragButton_)) {
        // The release went elsewhere (the grid was hidden and shown again, say): the drag
        // is over.
        dragButton_ = Qt::NoButton;
        return;
    }
    setIndexFor(dragButton_, cellAt(event->position().toPoint()));
}

void ColorGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == dragButton_) dragButton_ = Qt::NoButton;
}

void ColorGrid::hideEvent(QHideEvent* event) {
    dragButton_ = Qt::NoButton;
    QWidget::hideEvent(event);
}

void ColorGrid::keyPressEvent(QKeyEvent* event) {
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
        // The grid is never mirrored, so the arrows move the way they point.
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    const bool background = event->modifiers() & Qt::ShiftModifier;
    // An index outside the grid starts from the nearest cell.
    const int from = std::clamp(background ? background_ : foreground_, 0, kCells - 1);
    const int column = std::clamp(from % kColumns + dx, 0, kColumns - 1);
    const int row = std::clamp(from / kColumns + dy, 0, kRows - 1);
    const int to = kColumns * row + column;
    if (background)
        setBackgroundIndex(to);
    else
        setForegroundIndex(to);
    event->accept();
}

}  // namespace toolkit
