// SPDX-License-Identifier: GPL-3.0-or-later

// A trace handles the window's input between its columns: the stop button ends it, the
// speed box changes its pace, closing or resizing the window stops it, and nothing can
// start a second trace or change the frame meanwhile. The traces here run at the slowest
// speed and are stopped after a few columns.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "drawing_fixture.h"
#include "toolkit/spin_box.h"

using drawing::Reference;
using window::TFuncForm;

namespace {

// Runs `action` once, from the event loop (so from inside a running trace), as soon as
// `ready` holds; `ready` is looked at every 10 ms.
void whenReady(QObject* context, std::function<bool()> ready, std::function<void()> action) {
    auto* timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, ready, action] {
        if (!ready()) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// The row of the constant 1.5 with units of 40: not a row of grid dots.
int constantRow(const TFuncForm& form) {
    return form.frame().OriginY - 60;
}

// Whether a running trace has painted the curve in a column a few pixels from the left,
// one without grid dots.
std::function<bool()> traceUnderWay(const FormFixture& f) {
    return [&f] {
        const plotting::GraphFrame& frame = f.form->frame();
        int column = 5;
        while ((frame.OriginX - (column + 1)) % frame.UnitX == 0) ++column;
        return f.form->drawCommandRunning() &&
               drawing::countColour(drawing::windowCanvas(f), QRect(column, 0, 1, frame.AreaHeight),
                                    drawing::kYellow) > 0;
    };
}

// Moves the mouse, with no button down, to a point of a widget. A move to where the
// pointer already is sends nothing, so it goes one pixel beside the point first.
void hover(QWidget* widget, QPoint pos) {
    QTest::mouseMove(widget, pos + QPoint(1, 0));
    QTest::mouseMove(widget, pos);
}

// The controls that could start a second trace or change the frame.
const char* const kHeldWidgets[] = {"DrawBtn", "IsClearBtn", "CheckBox1", "NatherBtn",
                                    "NormCheck", "Countx", "CountY", "funcColorBtn"};
const char* const kHeldMenus[] = {"N3", "N1", "HelpM"};

struct Enabled {
    QMap<QString, bool> controls;
};

Enabled enabledStates(const FormFixture& f) {
    Enabled states;
    for (const char* name : kHeldWidgets) states.controls[name] = f.find<QWidget>(name)->isEnabled();
    for (const char* name : kHeldMenus) states.controls[name] = f.find<QAction>(name)->isEnabled();
    return states;
}

void slowest(const FormFixture& f) {
    auto* speed = f.find<toolkit::SpinBox>("DelayTimer");
    speed->stepBy(-20);
    QCOMPARE(f.form->options().DrawSpeed, 0);
}

}  // namespace

class TestTraceWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void stopButtonEndsASlowTrace();
    void nothingElseActsDuringATrace();
    void focusComesBackAfterATrace();
    void resizeDuringATraceStopsItAndRedraws();
    void closingDuringATraceStopsIt();
    void exitDuringATraceStopsItThenExits_data();
    void exitDuringATraceStopsItThenExits();
};

void TestTraceWindow::stopButtonEndsASlowTrace() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    slowest(f);
    drawing::typeFormula(f, QStringLiteral("1.5"));
    auto* stop = f.find<QPushButton>("StopDrawBtn");
    bool stopShown = false;
    whenReady(&form, traceUnderWay(f), [&] {
        stopShown = stop->isVisible() && stop->isEnabled();
        QTest::mouseClick(stop, Qt::LeftButton);
    });

    drawing::pressDraw(f);

    QVERIFY(stopShown);
    QVERIFY(stop->isHidden());
    QVERIFY(!form.drawCommandRunning());
    QVERIFY(form.options().StopRequested);
    // A few columns at the left, none at the right: the trace ended where it was.
    const QImage& canvas = drawing::windowCanvas(f);
    const int row = constantRow(form);
    const int width = form.frame().AreaWidth;
    QVERIFY(drawing::colourNear(canvas, 5, row, drawing::kYellow, 0));
    QVERIFY(!drawing::colourNear(canvas, width - 3, row, drawing::kYellow, 0));
    QVERIFY(drawing::countColour(canvas, QRect(0, row, width, 1), drawing::kYellow) < width / 2);
    // The command ended as usual.
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("1.5 ـ"));
    QVERIFY(f.dialogs.messages.isEmpty());

    // The next command traces the whole curve.
    f.find<toolkit::SpinBox>("DelayTimer")->stepBy(20);
    drawing::pressDraw(f);
    QVERIFY(drawing::colourNear(drawing::windowCanvas(f), width - 3, row, drawing::kYellow, 0));
    QVERIFY(!form.options().StopRequested);
}

// While a trace runs: the held controls are disabled, the stop button and the speed box
// work, a mouse drag moves nothing, Enter in the edit line starts no second trace. After
// it every control has its state back.
void TestTraceWindow::nothingElseActsDuringATrace() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    slowest(f);
    drawing::typeFormula(f, QStringLiteral("1.5"));
    const Enabled before = enabledStates(f);
    QVERIFY(!before.controls["CountY"]);  // hidden and disabled while the units are equal
    const plotting::GraphFrame frame = form.frame();
    QWidget* picture = drawing::pictureView(f);

    Enabled during;
    bool running = false;
    bool speedEnabled = false;
    QPoint originAfterDrag;
    Qt::CursorShape cursorOverOrigin = Qt::BlankCursor;
    whenReady(&form, traceUnderWay(f), [&] {
        running = form.drawCommandRunning();
        during = enabledStates(f);
        speedEnabled = f.find<QWidget>("DelayTimer")->isEnabled();
        const QPoint origin(frame.OriginX, frame.OriginY);
        hover(picture, origin);
        cursorOverOrigin = form.cursor().shape();
        QTest::mousePress(picture, Qt::LeftButton, {}, origin);
        QTest::mouseMove(picture, origin + QPoint(30, 20));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, origin + QPoint(30, 20));
        originAfterDrag = QPoint(form.frame().OriginX, form.frame().OriginY);
        drawing::typeFormula(f, QStringLiteral("س"));
        QTest::keyClick(drawing::editLine(f), Qt::Key_Return);
        QTest::mouseClick(f.find<QPushButton>("StopDrawBtn"), Qt::LeftButton);
    });

    drawing::pressDraw(f);

    QVERIFY(running);
    for (auto it = during.controls.cbegin(); it != during.controls.cend(); ++it) {
        QVERIFY2(!it.value(), qPrintable(it.key()));
    }
    QVERIFY(speedEnabled);
    QCOMPARE(cursorOverOrigin, Qt::ArrowCursor);
    QCOMPARE(originAfterDrag, QPoint(frame.OriginX, frame.OriginY));
    // Only the first command stored and titled its formula.
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("1.5 ـ"));
    QCOMPARE(f.find<toolkit::SimpleComboBox>("FuncList1")->items(),
             QStringList{QStringLiteral("1.5ـ")});
    QCOMPARE(toolkit::logicalFormula(drawing::editLine(f)->text()), QStringLiteral("س"));
    QVERIFY(f.dialogs.messages.isEmpty());
    // Everything as it was.
    QCOMPARE(enabledStates(f).controls, before.controls);
    QVERIFY(!form.drawCommandRunning());
    QCOMPARE(form.frame().OriginX, frame.OriginX);
    QCOMPARE(form.frame().OriginY, frame.OriginY);
    // And the frame can be dragged again.
    const QPoint origin(frame.OriginX, frame.OriginY);
    hover(picture, origin);
    QCOMPARE(form.cursor().shape(), Qt::CrossCursor);
    QTest::mousePress(picture, Qt::LeftButton, {}, origin);
    QTest::mouseMove(picture, origin + QPoint(30, 20));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, origin + QPoint(30, 20));
    QCOMPARE(QPoint(form.frame().OriginX, form.frame().OriginY), origin + QPoint(30, 20));
}

// The draw button keeps the keyboard focus it took when it was pressed, although it is
// disabled while its trace runs.
void TestTraceWindow::focusComesBackAfterATrace() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    auto* draw = f.find<QPushButton>("DrawBtn");
    draw->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), draw);
    slowest(f);
    drawing::typeFormula(f, QStringLiteral("1.5"));
    draw->setFocus();
    QWidget* focusDuring = nullptr;
    whenReady(f.form.get(), traceUnderWay(f), [&] {
        focusDuring = QApplication::focusWidget();
        QTest::mouseClick(f.find<QPushButton>("StopDrawBtn"), Qt::LeftButton);
    });

    QTest::keyClick(draw, Qt::Key_Space);

    QVERIFY(focusDuring != draw);
    QCOMPARE(QApplication::focusWidget(), draw);
    QVERIFY(f.dialogs.messages.isEmpty());
}

// A resize stops the trace at its next column; once the command has ended, the window
// redraws for its new size. The formula divides by zero at a column the first trace
// would reach and the redraw does not: no box shows that the first trace stopped.
void TestTraceWindow::resizeDuringATraceStopsItAndRedraws() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    const QSize smaller(drawing::kPanelWidth + 460, 520);
    const int oldWidth = form.frame().AreaWidth;
    const int newWidth = smaller.width() - drawing::kPanelWidth;
    const int originX = form.frame().OriginX;
    QVERIFY(originX < newWidth);
    const int k = (newWidth - originX) / 40 + 1;  // x = k lies beyond the new area
    QVERIFY(originX + 40 * k <= oldWidth);
    const QByteArray formula = "1.5+1\\(س-" + QByteArray::number(k) + ")";
    slowest(f);
    drawing::typeFormula(f, QString::fromUtf8(formula));
    whenReady(&form, traceUnderWay(f), [&] {
        // The speed box works during a trace: the redraw runs at the fastest speed.
        f.find<toolkit::SpinBox>("DelayTimer")->stepBy(20);
        form.resize(smaller);
    });

    drawing::pressDraw(f);
    QTRY_COMPARE(form.frame().AreaWidth, newWidth);
    QTRY_VERIFY(!form.drawCommandRunning());

    QCOMPARE(form.options().DrawSpeed, 200);
    const plotting::GraphFrame& frame = form.frame();
    Reference expected(f);
    expected.clear(frame);
    QVERIFY(expected.trace(frame, formula.constData()).empty());
    QTRY_VERIFY2(drawing::firstDifference(drawing::windowCanvas(f), expected.window).isEmpty(),
                 qPrintable(drawing::firstDifference(drawing::windowCanvas(f), expected.window)));
    const QRect area(0, 0, frame.AreaWidth, frame.AreaHeight);
    QVERIFY(drawing::firstDifference(drawing::pictureCanvas(f).copy(area),
                                     expected.picture.copy(area))
                .isEmpty());
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(drawing::messageTexts(f).join(u'|')));
    QVERIFY(f.find<QWidget>("StopDrawBtn")->isHidden());
    QVERIFY(f.find<QWidget>("DrawBtn")->isEnabled());
}

void TestTraceWindow::closingDuringATraceStopsIt() {
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    const int k = 4;
    QVERIFY(form.frame().OriginX + 40 * k < form.frame().AreaWidth);
    slowest(f);
    drawing::typeFormula(f, QStringLiteral("1.5+1\\(س-%1)").arg(k));
    whenReady(&form, traceUnderWay(f), [&] { form.close(); });

    drawing::pressDraw(f);

    QVERIFY(!form.isVisible());
    QVERIFY(!form.drawCommandRunning());
    // The column dividing by zero was never reached.
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(drawing::messageTexts(f).join(u'|')));
    QVERIFY(f.find<QWidget>("StopDrawBtn")->isHidden());
    QVERIFY(QFile::exists(f.path(QStringLiteral("colors.yyy"))));
}

// How the user ends the program while a trace runs.
enum class ExitWay { ExitKey, ReturnButton, CloseButton };
Q_DECLARE_METATYPE(ExitWay)

void TestTraceWindow::exitDuringATraceStopsItThenExits_data() {
    QTest::addColumn<ExitWay>("way");
    QTest::addColumn<bool>("exitCommand");  // the exit command ran, not only a close
    QTest::newRow("Ctrl+Q") << ExitWay::ExitKey << true;
    QTest::newRow("رجوع") << ExitWay::ReturnButton << true;
    QTest::newRow("the window's close button") << ExitWay::CloseButton << false;
}

// Each way stops the trace as Escape does and then does what it does when no trace runs: the
// window stays until the trace has stopped and the draw command has ended, then closes and
// writes its colour settings.
void TestTraceWindow::exitDuringATraceStopsItThenExits() {
    QFETCH(ExitWay, way);
    QFETCH(bool, exitCommand);
    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    TFuncForm& form = *f.form;
    slowest(f);
    drawing::typeFormula(f, QStringLiteral("1.5"));
    bool stopAsked = false;
    bool shownMeanwhile = false;
    whenReady(&form, traceUnderWay(f), [&] {
        switch (way) {
            case ExitWay::ExitKey: {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : &form, Qt::Key_Q, Qt::ControlModifier);
                break;
            }
            case ExitWay::ReturnButton:
                QTest::mouseClick(f.find<QPushButton>("FuncCloseBtn"), Qt::LeftButton);
                break;
            case ExitWay::CloseButton:
                form.windowHandle()->close();
                break;
        }
        stopAsked = form.options().StopRequested;
        shownMeanwhile = form.isVisible() && form.drawCommandRunning();
    });

    drawing::pressDraw(f);

    QVERIFY(stopAsked);
    QVERIFY(shownMeanwhile);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.drawCommandRunning());
    QCOMPARE(form.flags().ExitRequested, exitCommand);
    // The trace ended where it was, as the command ended as usual.
    const QImage& canvas = drawing::windowCanvas(f);
    const int row = constantRow(form);
    QVERIFY(drawing::colourNear(canvas, 5, row, drawing::kYellow, 0));
    QVERIFY(!drawing::colourNear(canvas, form.frame().AreaWidth - 3, row, drawing::kYellow, 0));
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("1.5 ـ"));
    QVERIFY(f.find<QWidget>("StopDrawBtn")->isHidden());
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(drawing::messageTexts(f).join(u'|')));
    QVERIFY(QFile::exists(f.path(QStringLiteral("colors.yyy"))));
}

QTEST_MAIN(TestTraceWindow)
#include "tst_trace_window.moc"
