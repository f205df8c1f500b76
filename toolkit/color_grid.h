#pragma once

#include <QColor>
#include <QWidget>

namespace toolkit {

// The 16-colour grid: 4 rows of 4 cells, index = 4 * row + column. It keeps two indices,
// the foreground (curve) colour and the background colour, and marks their cells
// "FG", "BG", or "FB" for a cell that is both. A press of the left button on a cell sets
// the foreground index, any other button the background index; while the button stays
// down, moving keeps setting the same index to the cell under the mouse (outside the grid,
// the nearest cell on its edge).
class ColorGrid : public QWidget {
    Q_OBJECT

public:
    explicit ColorGrid(QWidget* parent = nullptr);

    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    // Any index is accepted unchecked (a settings file may hold one outside 0..15);
    // changed() is emitted when, and only when, the index changes.
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);

    // The colour of cell 0..15.
    static QColor cellColor(int index);

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int foreground_ = 11;
    int background_ = 10;
};

}  // namespace toolkit
