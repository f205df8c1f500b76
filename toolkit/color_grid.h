// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

namespace toolkit {

// The 16-colour grid: 4 rows of 4 cells, index = 4 * row + column. It keeps two indices,
// the foreground (curve) colour and the background colour, and marks their cells
// "FG", "BG", or "FB" for a cell that is both. A press of the left button on a cell sets
// the foreground index, any other button the background index; while the button stays
// down, moving keeps setting the same index to the cell under the mouse (outside the grid,
// the nearest cell on its edge).
//
// The cells keep their places whatever the layout direction: cell 0 is always at the top
// left. Each cell's tooltip is the Arabic name of its colour. From the keyboard (the grid
// takes the focus by Tab only, so a click leaves the focus where it was), the arrow keys
// move the foreground index and Shift with an arrow the background index.
class ColorGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 4;
    static constexpr int kCellWidth = 68;
    static constexpr int kCellHeight = 29;

    explicit ColorGrid(QWidget* parent = nullptr);

    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    // Any index is accepted unchecked (a settings file may hold one outside 0..15);
    // changed() is emitted when, and only when, the index changes.
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);

    // The colour of cell 0..15; an invalid QColor for any other index.
    static QColor cellColor(int index);
    // The Arabic name of the colour of cell 0..15 (its tooltip); empty for any other index.
    static QString cellName(int index);
    // Where cell 0..15 lies in the widget; an empty rectangle for any other index.
    static QRect cellRect(int index);
    // The cell under a point of the widget, or the nearest cell on the grid's edge for a
    // point outside it.
    static int cellAt(QPoint pos);

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Sets the index the current drag (or key) works on: the foreground for the left
    // button, the background for any other.
    void setIndexFor(Qt::MouseButton button, int index);

    int foreground_ = 11;
    int background_ = 10;
    // The button whose press started the current drag; Qt::NoButton when none.
    Qt::MouseButton dragButton_ = Qt::NoButton;
};

}  // namespace toolkit
