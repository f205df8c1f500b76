// SPDX-License-Identifier: GPL-3.0-or-later

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <climits>

#include "toolkit/color_grid.h"

using toolkit::ColorGrid;

namespace {

// The grid's geometry as the window lays it out: 4 x 4 cells of 68 x 29 pixels, cell 0 at
// the top left, index = 4 * row + column.
constexpr int kW = 68;
// With 4 columns and 4 rows these sizes make the whole grid 272 x 116, the size designState()
// checks. The mouse positions and pixel samples below depend on them.
constexpr int kH = 29;

// Index 9, for example, is column 1 of row 2, so its centre is (68 + 34, 58 + 14) = (102, 72); 29
// / 2 rounds down to 14.
QPoint centreOf(int index) {
    return {(index % 4) * kW + kW / 2, (index / 4) * kH + kH / 2};
}

// The inside of a cell, clear of the lines between cells.
QRect insideOf(int index) {
    // The margin of 3 pixels on each side leaves 62 x 23 pixels. For cell 0 that is x from 3 to 64
    // and y from 3 to 25.
    return QRect((index % 4) * kW, (index / 4) * kH, kW, kH).adjusted(3, 3, -3, -3);
}

// The expected palette in index order, written out here rather than taken from ColorGrid, so that
// cellColours() compares two separate sources.
const QRgb kColours[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// grab() paints the widget into a pixmap even if it was never shown. Format_RGB32 makes pixel()
// return an opaque value, which can be compared directly with those of qRgb(). Widget coordinates
// serve as image coordinates, which holds at a device pixel ratio of 1.
QImage render(ColorGrid& grid) {
    return grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Brightness from 0 to 255 in whole numbers; the weights add up to 1000. Pure red gives 76 and
// pure yellow 225.
int luma(QRgb c) {
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// Pixels inside the cell that differ from its colour.
int pixelsOffColour(const QImage& image, int index) {
    int count = 0;
    const QRect r = insideOf(index);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != kColours[index]) ++count;
    return count;
}

// Pixels inside the cell whose brightness is far from the cell's: ink a reader can see.
int legiblePixels(const QImage& image, int index) {
    int count = 0;
    const QRect r = insideOf(index);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (std::abs(luma(image.pixel(x, y)) - luma(kColours[index])) >= 100) ++count;
    // The limit of 100 can be met on any of the colours: on the middle grey, 128, both black and
    // white ink are more than 100 away, while on silver, 192, white is only 63 away and does not
    // count.
    return count;
}

// The result is in ascending order and names a cell once even if it bears both marks, so expected
// lists must be written the same way. A mark is noticed only where it reaches the inside of the
// cell.
QList<int> markedCells(const QImage& image) {
    QList<int> marked;
    for (int i = 0; i < 16; ++i)
        if (pixelsOffColour(image, i) > 0) marked << i;
    return marked;
}

// The cut has the same size for every cell, so comparing two cuts of one cell compares their
// pixels alone.
QImage cellImage(const QImage& image, int index) {
    return image.copy(insideOf(index));
}

}  // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// "_data" if there is one. Each run builds its own grid, so no marks or signals carry over from
// one to the next.
class TestColorGrid : public QObject {
    Q_OBJECT

private slots:
    void designState();
    void cellColours_data();
    void cellColours();
    void press_data();
    void press();
    void dragSignalsEveryCellInOrder();
    void dragOutsidePicksNearestEdgeCell_data();
    void dragOutsidePicksNearestEdgeCell();
    void programSettersSignalOnlyOnChange();
    void marks_data();
    void marks();
    void marksDifferAndReadOnEveryColour_data();
    void marksDifferAndReadOnEveryColour();
    void rightToLeftDoesNotMirror();
    void tooltipNamesTheColour_data();
    void tooltipNamesTheColour();
    void arrowKeys_data();
    void arrowKeys();
};

// The starting indices, 11 and 10, are also assumed by the tests that press, drag or use the
// setters on a fresh grid; changing them means changing those expectations too.
void TestColorGrid::designState() {
    ColorGrid grid;
    QCOMPARE(grid.size(), QSize(272, 116));
    QCOMPARE(grid.ForegroundIndex(), 11);
    QCOMPARE(grid.BackgroundIndex(), 10);
    QCOMPARE(markedCells(render(grid)), (QList<int>{10, 11}));
}

void TestColorGrid::cellColours_data() {
    QTest::addColumn<int>("index");
    // These names only label the rows in the test's output. They follow the order of kColours.
    const char* names[16] = {"black", "maroon",  "green", "olive", "navy", "purple",
                             "teal",  "silver",  "grey",  "red",   "lime", "yellow",
                             "blue",  "fuchsia", "aqua",  "white"};
    for (int i = 0; i < 16; ++i) QTest::newRow(names[i]) << i;
}

void TestColorGrid::cellColours() {
    QFETCH(int, index);
    QCOMPARE(ColorGrid::cellColor(index), QColor(kColours[index]));
    // Set both marks elsewhere so that the cell is painted plain, then look at every pixel
    // of its inside: this checks the place of the cell as well as its colour.
    ColorGrid grid;
    // Index 0 sends both marks to cell 1, any other index sends them to cell 0, so the cell under
    // test is unmarked.
    grid.setForegroundIndex(index == 0 ? 1 : 0);
    grid.setBackgroundIndex(index == 0 ? 1 : 0);
    QCOMPARE(pixelsOffColour(render(grid), index), 0);
}

void TestColorGrid::press_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("background");
    // The number of changed() signals expected: 0 when the press picks the cell that mark is
    // already on.
    QTest::addColumn<int>("changes");
    QTest::newRow("left on red sets the foreground") << Qt::LeftButton << 9 << 9 << 10 << 1;
    QTest::newRow("right on black sets the background") << Qt::RightButton << 0 << 11 << 0 << 1;
    QTest::newRow("middle sets the background") << Qt::MiddleButton << 5 << 11 << 5 << 1;
    QTest::newRow("left on the foreground cell: nothing") << Qt::LeftButton << 11 << 11 << 10 << 0;
    QTest::newRow("right on the background cell: nothing")
        << Qt::RightButton << 10 << 11 << 10 << 0;
    // The two marks may share a cell: the press moves its own mark there and leaves the other in
    // place.
    QTest::newRow("left on the background cell") << Qt::LeftButton << 10 << 10 << 10 << 1;
    QTest::newRow("right on the foreground cell") << Qt::RightButton << 11 << 11 << 11 << 1;
    // A cell of -1 makes press() use the grid's last pixel, (271, 115), instead of a centre. It
    // belongs to cell 15.
    QTest::newRow("left on the bottom right corner pixel") << Qt::LeftButton << -1 << 15 << 10 << 1;
}

void TestColorGrid::press() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, cell);
    QFETCH(int, foreground);
    QFETCH(int, background);
    QFETCH(int, changes);
    ColorGrid grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The spy starts after the grid is shown, so it counts only what the mouse causes.
    QSignalSpy spy(&grid, &ColorGrid::changed);

    const QPoint at = cell >= 0 ? centreOf(cell) : QPoint(271, 115);
    QTest::mousePress(&grid, button, {}, at);
    QCOMPARE(grid.ForegroundIndex(), foreground);
    QCOMPARE(grid.BackgroundIndex(), background);
    QCOMPARE(spy.count(), changes);
    QTest::mouseRelease(&grid, button, {}, at);
    // The choice is made on the press; a release at the same place must not signal again.
    QCOMPARE(spy.count(), changes);
}

void TestColorGrid::dragSignalsEveryCellInOrder() {
    ColorGrid grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // What the change handler sees at each signal: each change must be handled before the
    // next one is made.
    QList<int> seen;
    // The handler reads the index while the signal is being emitted. A count taken afterwards
    // could not tell whether each step was already in force when it was announced.
    connect(&grid, &ColorGrid::changed, &grid, [&] { seen << grid.ForegroundIndex(); });

    QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(4));
    QTest::mouseMove(&grid, centreOf(5));
    // This is (112, 48), still within cell 5, which spans x from 68 to 135 and y from 29 to 57.
    QTest::mouseMove(&grid, centreOf(5) + QPoint(10, 5));  // same cell: no signal
    QTest::mouseMove(&grid, centreOf(9));
    QTest::mouseMove(&grid, centreOf(13));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, centreOf(13));
    QCOMPARE(seen, (QList<int>{4, 5, 9, 13}));
    QCOMPARE(grid.ForegroundIndex(), 13);
    QCOMPARE(grid.BackgroundIndex(), 10);

    // After the release, moving over the grid changes nothing.
    QTest::mouseMove(&grid, centreOf(0));
    // The list still has the four entries of the drag, so the move to cell 0 did not signal.
    QCOMPARE(seen.size(), 4);
    QCOMPARE(grid.ForegroundIndex(), 13);
}

void TestColorGrid::dragOutsidePicksNearestEdgeCell_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("outside");
    QTest::addColumn<int>("expected");
    QTest::newRow("above and left: top left") << Qt::LeftButton << QPoint(-50, -40) << 0;
    // Each coordinate is brought to the nearest edge on its own. Here y = 61 lies in row 2, which
    // starts at 58, and x = -1 goes to column 0, giving 4 * 2 + 0 = 8.
    QTest::newRow("just left of row 2") << Qt::LeftButton << QPoint(-1, 2 * kH + 3) << 8;
    QTest::newRow("far right of row 1") << Qt::LeftButton << QPoint(1000, kH + 1) << 7;
    QTest::newRow("below column 1") << Qt::LeftButton << QPoint(kW + 5, 500) << 13;
    // (272, 116) is one pixel beyond the grid both ways, the smallest step outside the bottom
    // right corner.
    QTest::newRow("below and right: bottom right") << Qt::LeftButton << QPoint(272, 116) << 15;
    QTest::newRow("above column 2, right button") << Qt::RightButton << QPoint(2 * kW, -300) << 2;
}

void TestColorGrid::dragOutsidePicksNearestEdgeCell() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, outside);
    QFETCH(int, expected);
    ColorGrid grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy spy(&grid, &ColorGrid::changed);

    // Cell 6 is neither a starting index nor the expected cell of any row, so the press and the
    // move outside each make a real change. That is why the count at the end is exactly 2.
    QTest::mousePress(&grid, button, {}, centreOf(6));
    QTest::mouseMove(&grid, outside);
    QTest::mouseRelease(&grid, button, {}, outside);
    // The button decides which index follows the mouse; the other must keep its starting value, 10
    // for the background or 11 for the foreground.
    const int moved = button == Qt::LeftButton ? grid.ForegroundIndex() : grid.BackgroundIndex();
    const int other = button == Qt::LeftButton ? grid.BackgroundIndex() : grid.ForegroundIndex();
    QCOMPARE(moved, expected);
    QCOMPARE(other, button == Qt::LeftButton ? 10 : 11);
    QCOMPARE(spy.count(), 2);
}

void TestColorGrid::programSettersSignalOnlyOnChange() {
    ColorGrid grid;
    QSignalSpy spy(&grid, &ColorGrid::changed);
    // These are the values a new grid already has, so setting them is no change.
    grid.setForegroundIndex(11);
    grid.setBackgroundIndex(10);
    QCOMPARE(spy.count(), 0);
    grid.setForegroundIndex(3);
    QCOMPARE(spy.count(), 1);
    // Indices outside the grid, as a settings file may give them, are kept as they are.
    grid.setForegroundIndex(-3);
    grid.setBackgroundIndex(99);
    // One signal from the change to 3 and one from each of the two indices outside the grid.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(grid.ForegroundIndex(), -3);
    QCOMPARE(grid.BackgroundIndex(), 99);
    grid.setBackgroundIndex(99);
    QCOMPARE(spy.count(), 3);
}

void TestColorGrid::marks_data() {
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("background");
    QTest::addColumn<QList<int>>("marked");
    QTest::newRow("two cells") << 0 << 15 << QList<int>{0, 15};
    QTest::newRow("both on one cell") << 5 << 5 << QList<int>{5};
    QTest::newRow("both outside the grid") << -3 << 99 << QList<int>{};
    // By the index formula 16 would be column 0 of row 4, the first position below the grid, so no
    // cell may show it.
    QTest::newRow("foreground just past the end") << 16 << 4 << QList<int>{4};
    QTest::newRow("background below zero") << 12 << -1 << QList<int>{12};
    // The ends of the int range check that painting copes with any index the setters have kept.
    QTest::newRow("extreme ints") << INT_MIN << INT_MAX << QList<int>{};
}

void TestColorGrid::marks() {
    QFETCH(int, foreground);
    QFETCH(int, background);
    QFETCH(QList<int>, marked);
    ColorGrid grid;
    grid.setForegroundIndex(foreground);
    grid.setBackgroundIndex(background);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.repaint();  // a real paint event on the shown widget must cope as well
    QCOMPARE(markedCells(render(grid)), marked);
}

void TestColorGrid::marksDifferAndReadOnEveryColour_data() {
    QTest::addColumn<int>("cell");
    for (int i = 0; i < 16; ++i) QTest::newRow(qPrintable(QString("cell %1").arg(i))) << i;
}

// Three pictures of the same cell are taken, with both marks, the foreground's alone and the
// background's alone. A mark not wanted is parked on another cell, since the grid always has both
// indices.
void TestColorGrid::marksDifferAndReadOnEveryColour() {
    QFETCH(int, cell);
    const int elsewhere = cell == 0 ? 1 : 0;
    ColorGrid grid;
    grid.setForegroundIndex(cell);
    grid.setBackgroundIndex(cell);
    const QImage both = render(grid);
    grid.setBackgroundIndex(elsewhere);
    const QImage foregroundOnly = render(grid);
    grid.setForegroundIndex(elsewhere);
    grid.setBackgroundIndex(cell);
    const QImage backgroundOnly = render(grid);

    // "FB", "FG" and "BG" are three different marks.
    QVERIFY(cellImage(both, cell) != cellImage(foregroundOnly, cell));
    QVERIFY(cellImage(both, cell) != cellImage(backgroundOnly, cell));
    QVERIFY(cellImage(foregroundOnly, cell) != cellImage(backgroundOnly, cell));
    // Each stands out from the cell's colour, whatever that colour is.
    for (const QImage* image : {&both, &foregroundOnly, &backgroundOnly})
        QVERIFY2(legiblePixels(*image, cell) >= 20,
                 qPrintable(QString("%1 contrasting pixels").arg(legiblePixels(*image, cell))));
}

// The grid takes its direction from the window, which also owns it and deletes it. Presses and
// pixels are checked together, because mirroring only one of them would put the marks on cells
// other than those clicked.
void TestColorGrid::rightToLeftDoesNotMirror() {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* grid = new ColorGrid(&window);
    grid->move(26, 136);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(grid->layoutDirection(), Qt::RightToLeft);

    // The top left cell is black (0) and the top right one olive (3).
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(5, 5));
    // x = 268 falls in column 3, as 268 / 68 is 3 in whole numbers; mirrored, it would be column
    // 0.
    QTest::mousePress(grid, Qt::RightButton, {}, QPoint(268, 5));
    QTest::mouseRelease(grid, Qt::RightButton, {}, QPoint(268, 5));
    QCOMPARE(grid->ForegroundIndex(), 0);
    QCOMPARE(grid->BackgroundIndex(), 3);
    const QImage image = render(*grid);
    // These two samples lie in the lower outer corners of cells 0 and 3, inside the lines and
    // clear of the marks, so they show the plain cell colours although both cells are marked.
    QCOMPARE(image.pixel(4, 25), kColours[0]);
    QCOMPARE(image.pixel(267, 25), kColours[3]);
    QCOMPARE(markedCells(image), (QList<int>{0, 3}));
}

void TestColorGrid::tooltipNamesTheColour_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("name");
    QTest::newRow("black, top left") << QPoint(3, 3) << QString::fromUtf8("أسود");
    QTest::newRow("red") << centreOf(9) << QString::fromUtf8("أحمر");
    QTest::newRow("yellow") << centreOf(11) << QString::fromUtf8("أصفر");
    // (270, 114) is near the far corner: 270 / 68 and 114 / 29 both give 3, hence cell 15.
    QTest::newRow("white, bottom right") << QPoint(270, 114) << QString::fromUtf8("أبيض");
}

void TestColorGrid::tooltipNamesTheColour() {
    QFETCH(QPoint, at);
    QFETCH(QString, name);
    ColorGrid grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Sending the help event directly asks for the tip at an exact point, without waiting for the
    // mouse to rest there.
    QHelpEvent help(QEvent::ToolTip, at, grid.mapToGlobal(at));
    QApplication::sendEvent(&grid, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), name);
    // A tip left on the screen could satisfy the visibility check of the next row before its own
    // tip appears.
    QToolTip::hideText();

    // Every colour has a name of its own.
    QSet<QString> names;
    // A set drops duplicates, so two cells sharing a name would leave fewer than 16. An empty name
    // equals QString() and is caught by the last check.
    for (int i = 0; i < 16; ++i) names.insert(ColorGrid::cellName(i));
    QCOMPARE(names.size(), 16);
    QVERIFY(!names.contains(QString()));
}

void TestColorGrid::arrowKeys_data() {
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("background");
    // The keys are stored as int and cast in each row, because a value must have exactly the type
    // of its column.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("newForeground");
    QTest::addColumn<int>("newBackground");
    QTest::newRow("left moves the foreground")
        << 11 << 10 << int(Qt::Key_Left) << false << 10 << 10;
    // Up and down move by a whole row, 4 indices: 11 becomes 7 here and 15 in the next row.
    QTest::newRow("up") << 11 << 10 << int(Qt::Key_Up) << false << 7 << 10;
    QTest::newRow("down") << 11 << 10 << int(Qt::Key_Down) << false << 15 << 10;
    // Cell 11 is the last of its row; the mark stays there and does not wrap to 12.
    QTest::newRow("right stops at the edge") << 11 << 10 << int(Qt::Key_Right) << false << 11 << 10;
    QTest::newRow("shift moves the background") << 11 << 10 << int(Qt::Key_Left) << true << 11 << 9;
    // The expected 11 is one row above 15, the last cell of the grid.
    QTest::newRow("from outside the grid") << 40 << 10 << int(Qt::Key_Up) << false << 11 << 10;
}

void TestColorGrid::arrowKeys() {
    QFETCH(int, foreground);
    QFETCH(int, background);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, newForeground);
    QFETCH(int, newBackground);
    ColorGrid grid;
    grid.setForegroundIndex(foreground);
    grid.setBackgroundIndex(background);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Created after the setters, so that the changes they make are not counted as the key's.
    QSignalSpy spy(&grid, &ColorGrid::changed);
    QTest::keyClick(&grid, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(grid.ForegroundIndex(), newForeground);
    QCOMPARE(grid.BackgroundIndex(), newBackground);
    // Each index that differs from its start accounts for one signal; in the row that stops at the
    // edge the sum is 0, so a key without effect must stay silent.
    QCOMPARE(spy.count(), int(newForeground != foreground) + int(newBackground != background));
}

// The main function this macro makes creates the application object that widgets need before the
// tests run.
QTEST_MAIN(TestColorGrid)
#include "tst_color_grid.moc"
