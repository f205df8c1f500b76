// SPDX-License-Identifier: GPL-3.0-or-later

// The live view in the window: the aids that follow the mouse never reach the picture that is
// copied, saved or printed, the scene follows every change of the view, the wheel zooms
// around the mouse, the legend picks, hides, recolours and removes curves, and Left/Right
// walk the trace point.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QWheelEvent>

#include "drawing_fixture.h"
#include "plotting/drawing_session.h"
#include "plotting/view_zoom.h"
#include "toolkit/color_grid.h"
#include "toolkit/spin_box.h"

using window::TFuncForm;

class TestLiveView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void mouseAidsOnTheScreenOnly();
    void viewChangesShowAFreshScene();
    void colourGridKeepsTheCurves();
    void wheelZoomsAroundTheMouse();
    void legendPicksHidesRecoloursAndRemoves();
    void arrowKeysWalkTheTracePoint();
};

namespace {

// Three curves on the area: the first clears it, the next two are added.
void drawThree(FormFixture& f) {
    const QStringList formulas{QStringLiteral("س^2"), QStringLiteral("جـا(س)"), QStringLiteral("س^3-س")};
    for (int i = 0; i < formulas.size(); ++i) {
        auto* clear = f.find<QCheckBox>("IsClearBtn");
        if (clear->isChecked() != (i == 0)) clear->click();  // "مسح" off after the first
        drawing::typeFormula(f, formulas[i]);
        drawing::pressDraw(f);
    }
    QCOMPARE(f.form->session().curves().size(), std::size_t(3));
}

void wheel(QWidget* area, QPoint at, int notches, Qt::KeyboardModifiers keys) {
    QWheelEvent event(QPointF(at), QPointF(area->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &event);
}

// The area's picture as the screen shows it, cropped to the drawing area.
QImage shownArea(const FormFixture& f) {
    const plotting::GraphFrame& frame = f.form->frame();
    return drawing::pictureView(f)
        ->grab(QRect(0, 0, frame.AreaWidth, frame.AreaHeight))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage rgb32(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setColorSpace(QColorSpace());
    return pixels;
}

// Saves the picture through the file menu, and reads the file back.
QImage saved(FormFixture& f, const QString& name) {
    f.dialogs.saveAnswers.push_back(f.path(name));
    f.find<QAction>("SaveAsM")->trigger();
    return QImage(f.path(name));
}

}  // namespace

// The coordinates under the mouse and the trace point are on the screen only: the clipboard
// and a saved picture hold the scene without them, at the area's size, a BMP in 24-bit colour.
// The scene's own layers (the numbers, the grid, the legend) are part of both.
void TestLiveView::mouseAidsOnTheScreenOnly() {
    FormFixture f(formula::Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawThree(f);
    toolkit::PictureView* area = drawing::pictureView(f);
    QTest::mouseMove(area, QPoint(area->width() / 2 + 30, area->height() / 2));
    QVERIFY(f.find<QAction>("CoordinatesM")->isChecked());
    QVERIFY(f.find<QAction>("TracePointM")->isChecked());
    // The legend's highlight of the chosen curve is the screen's too: without the legend the
    // screen and the shared pictures are the same scene.
    f.find<QAction>("LegendM")->trigger();
    const QImage withAids = shownArea(f);

    f.find<QAction>("CopyPictureM")->trigger();
    const QImage copied = rgb32(QGuiApplication::clipboard()->image());
    const QImage file = saved(f, QStringLiteral("scene.bmp"));
    QVERIFY2(drawing::messageTexts(f).isEmpty(), qPrintable(drawing::messageTexts(f).join(u'|')));
    QCOMPARE(file.size(), QSize(f.form->frame().AreaWidth, f.form->frame().AreaHeight));
    QCOMPARE(file.depth(), 32);  // Qt reads a 24-bit BMP as RGB32
    QFile bmp(f.path(QStringLiteral("scene.bmp")));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    QCOMPARE(quint8(bmp.readAll().at(28)), quint8(24));  // bits a pixel, in the BMP's header

    f.find<QAction>("CoordinatesM")->trigger();
    f.find<QAction>("TracePointM")->trigger();
    const QImage withoutAids = shownArea(f);
    QVERIFY(withAids != withoutAids);  // the aids were on the screen
    QCOMPARE(copied, withoutAids);
    QCOMPARE(rgb32(file), withoutAids);

    // The legend is part of the picture.
    f.find<QAction>("LegendM")->trigger();
    QVERIFY(rgb32(saved(f, QStringLiteral("legend.bmp"))) != withoutAids);
}

// Every change of the view shows the scene afresh, as a draw of the same curves at the new
// view shows it: a drag of the origin, the wheel, the keys, a unit box, the reset, a resize.
void TestLiveView::viewChangesShowAFreshScene() {
    FormFixture f(formula::Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawThree(f);
    const plotting::GraphFrame& frame = f.form->frame();
    // The same changes of the view, each after the curves are on the area or before.
    const auto changeTheView = [](FormFixture& w) {
        toolkit::PictureView* view = drawing::pictureView(w);
        const plotting::GraphFrame& at = w.form->frame();
        w.find<QAction>("ZoomInM")->trigger();
        wheel(view, QPoint(100, 80), 1, Qt::NoModifier);
        const QPoint origin(at.OriginX, at.OriginY);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, origin);
        QTest::mouseMove(view, origin + QPoint(-37, 21));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, origin + QPoint(-37, 21));
    };
    const QImage before = drawing::windowCanvas(f).copy();
    changeTheView(f);
    QVERIFY(drawing::windowCanvas(f) != before);
    QVERIFY(frame.UnitX > 50);

    // A fresh draw of the same curves at that view, in another window.
    FormFixture g(formula::Arithmetic::Standard);
    drawing::openWorkingWindow(g);
    if (QTest::currentTestFailed()) return;
    drawing::typeFormula(g, QStringLiteral("س"));
    drawing::pressDraw(g);
    changeTheView(g);
    QCOMPARE(g.form->frame().OriginX, frame.OriginX);
    QCOMPARE(g.form->frame().OriginY, frame.OriginY);
    QCOMPARE(g.form->frame().UnitX, frame.UnitX);
    drawThree(g);
    QCOMPARE(drawing::windowCanvas(f), drawing::windowCanvas(g));

    // A resize, then the reset (the origin back in the middle of the area, the units to 40),
    // show the same curves at their views again.
    drawing::resizeWindow(f, drawing::kWindowSize + QSize(40, 30));
    f.find<QAction>("ResetAxesM")->trigger();
    FormFixture h(formula::Arithmetic::Standard);
    drawing::openWorkingWindow(h, drawing::kWindowSize + QSize(40, 30));
    if (QTest::currentTestFailed()) return;
    h.find<QAction>("ResetAxesM")->trigger();
    drawThree(h);
    const QString difference =
        drawing::firstDifference(drawing::windowCanvas(f), drawing::windowCanvas(h));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A colour chosen in the grid is the next curve's, or the background under every curve;
// no curve drawn before is lost.
void TestLiveView::colourGridKeepsTheCurves() {
    FormFixture f(formula::Arithmetic::Standard);
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawThree(f);
    f.find<QAction>("ColorM")->trigger();
    auto* grid = f.find<toolkit::ColorGrid>("funcColorBtn");
    QVERIFY(grid->isVisible());
    grid->setBackgroundIndex(15);  // white
    grid->setForegroundIndex(9);
    QCOMPARE(f.form->session().curves().size(), std::size_t{3});
    const QImage shown = drawing::windowCanvas(f);
    // The background between the grid's lines, away from the curves.
    const plotting::GraphFrame& frame = f.form->frame();
    QCOMPARE(QColor(shown.pixel(frame.OriginX - 60, frame.OriginY - 60)),
             toolkit::ColorGrid::cellColor(15));
    // The three curves are still on the area, in their own colour.
    // The parabola through (1, 1): antialiased, its pixels there are yellow blended with the
    // white around it, and never blue.
    int yellowish = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const QColor c =
            shown.pixelColor(frame.OriginX + frame.UnitX, frame.OriginY - frame.UnitY + dy);
        if (c.red() > 200 && c.green() > 200 && c.blue() < 120) ++yellowish;
    }
    QVERIFY(yellowish >= 1);
    drawing::typeFormula(f, QStringLiteral("2*س"));
    drawing::pressDraw(f);
    QCOMPARE(f.form->session().curves().size(), std::size_t{4});
    QCOMPARE(f.form->session().curves().back().line, toolkit::ColorGrid::cellColor(9));
    QVERIFY(grid->isHidden());
}

// A notch of the wheel zooms in by 1.25 around the mouse; Ctrl zooms x alone and Shift y
// alone, which unticks "نظامية س=ع"; Ctrl++ zooms around the middle.
void TestLiveView::wheelZoomsAroundTheMouse() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawing::typeFormula(f, QStringLiteral("س"));
    drawing::pressDraw(f);
    toolkit::PictureView* area = drawing::pictureView(f);
    const plotting::GraphFrame& frame = f.form->frame();
    const QPoint at(frame.OriginX + 97, frame.OriginY - 61);
    const double x = double(at.x() - frame.OriginX) / frame.UnitX;
    const double y = double(at.y() - frame.OriginY) / frame.UnitY;
    const auto under = [&] {
        return QPointF(frame.OriginX + x * frame.UnitX, frame.OriginY + y * frame.UnitY);
    };

    wheel(area, at, 1, Qt::NoModifier);
    QCOMPARE(frame.UnitX, 50);
    QCOMPARE(frame.UnitY, 50);
    QVERIFY(std::abs(under().x() - at.x()) <= 0.5 && std::abs(under().y() - at.y()) <= 0.5);

    wheel(area, at, -1, Qt::ControlModifier);
    QCOMPARE(frame.UnitX, 40);
    QCOMPARE(frame.UnitY, 50);
    QVERIFY(!f.find<QCheckBox>("NormCheck")->isChecked());
    wheel(area, at, 2, Qt::ShiftModifier);
    QCOMPARE(frame.UnitX, 40);
    QCOMPARE(frame.UnitY, 78);
    QVERIFY(std::abs(under().x() - at.x()) <= 0.5 && std::abs(under().y() - at.y()) <= 0.5);

    f.find<QAction>("ZoomInM")->trigger();
    QCOMPARE(frame.UnitX, 50);
    QCOMPARE(frame.UnitY, 98);
    f.find<QAction>("ResetAxesM")->trigger();
    QCOMPARE(frame.UnitX, 40);
    QCOMPARE(frame.OriginX, frame.AreaWidth / 2);
}

// A click on a row of the legend chooses the curve the trace point follows; its menu hides
// the curve, recolours it from the colour grid, or removes it.
void TestLiveView::legendPicksHidesRecoloursAndRemoves() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawThree(f);
    TFuncForm& form = *f.form;
    toolkit::PictureView* area = drawing::pictureView(f);
    area->repaint();
    QCOMPARE(form.tracedCurve(), std::optional<std::size_t>(2));  // the last drawn
    const QRect first = form.legendRow(0);
    QVERIFY(!first.isEmpty());
    const int originX = form.frame().OriginX;
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, first.center());
    QCOMPARE(form.tracedCurve(), std::optional<std::size_t>(0));
    QCOMPARE(form.frame().OriginX, originX);  // no drag started

    const QImage threeShown = drawing::pictureCanvas(f).copy();
    f.dialogs.menuAnswers.push_back(QStringLiteral("CurveShownM"));
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, form.legendRow(1).center());
    QCOMPARE(f.dialogs.menuRequests, 1);
    QVERIFY(!form.session().curves()[1].visible);
    QVERIFY(drawing::pictureCanvas(f) != threeShown);

    f.dialogs.onMenu = [](QMenu& menu) {
        auto* grid = menu.findChild<toolkit::ColorGrid*>(QStringLiteral("CurveColorGrid"));
        QVERIFY(grid);
        grid->setForegroundIndex(9);
    };
    area->repaint();
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, form.legendRow(2).center());
    f.dialogs.onMenu = nullptr;
    QCOMPARE(form.session().curves()[2].line, toolkit::ColorGrid::cellColor(9));

    f.dialogs.menuAnswers.push_back(QStringLiteral("CurveRemoveM"));
    area->repaint();
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, form.legendRow(0).center());
    QCOMPARE(form.session().curves().size(), std::size_t{2});
    QVERIFY(drawing::messageTexts(f).isEmpty());
}

// With the drawing area focused, Left and Right move the trace point one column; in the edit
// line they keep moving the cursor.
void TestLiveView::arrowKeysWalkTheTracePoint() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    drawing::typeFormula(f, QStringLiteral("س^2"));
    drawing::pressDraw(f);
    TFuncForm& form = *f.form;
    toolkit::PictureView* area = drawing::pictureView(f);
    QTest::mouseMove(area, QPoint(120, 50));
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Right);
    QCOMPARE(form.traceColumn(), std::optional<int>(121));
    QTest::keyClick(area, Qt::Key_Left);
    QTest::keyClick(area, Qt::Key_Left);
    QCOMPARE(form.traceColumn(), std::optional<int>(119));

    QLineEdit* edit = drawing::editLine(f);
    edit->setFocus();
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Left);
    QVERIFY(edit->cursorPosition() != 1);
    QCOMPARE(form.traceColumn(), std::optional<int>(119));
}

QTEST_MAIN(TestLiveView)
#include "tst_live_view.moc"
