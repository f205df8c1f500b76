// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing session without a window: its host is a recorder, its findings come back from
// the commands, and its pictures are compared with pictures of other sessions.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>

#include "formula/notation.h"
#include "plotting/drawing_session.h"
#include "plotting/view_zoom.h"
#include "scene.h"

using namespace std::chrono_literals;
using plotting::DrawingSession;
using plotting::DrawReport;

namespace {

// Records what the session asks of the window. Its clock moves 31 ms each time it is read,
// so a trace handles input after every column.
class RecordingHost : public plotting::SessionHost {
public:
    void pause(std::chrono::microseconds) override {}
    void handleInput() override {
        ++inputs;
        if (onInput) onInput();
    }
    std::chrono::steady_clock::time_point now() override {
        clock += 31ms;
        return clock;
    }
    void showStopButton(bool shown) override { stopButton.push_back(shown); }
    void showCountY(bool shown) override { countY.push_back(shown); }
    void setCursor(plotting::FrameCursor cursor) override { cursors.push_back(cursor); }
    void showFormula(const std::string& text) override { formulas.push_back(text); }
    // Keeps the list as the window does: only the rows of the change are replaced.
    void showHistory(const std::vector<std::string>& items, const plotting::ItemsChange& change,
                     const std::optional<std::string>& line) override {
        historyChanges.push_back(change);
        if (change.at + change.removed > historyItems.size() ||
            change.at + change.inserted > items.size()) {
            historyItems = {"<the change does not fit>"};
        } else {
            const auto at = static_cast<std::ptrdiff_t>(change.at);
            historyItems.erase(historyItems.begin() + at,
                               historyItems.begin() + at + std::ptrdiff_t(change.removed));
            historyItems.insert(historyItems.begin() + at, items.begin() + at,
                                items.begin() + at + std::ptrdiff_t(change.inserted));
        }
        if (line) editLine = *line;
    }
    void holdControls(bool held) override { holds.push_back(held); }
    void areaPainted(const QRect&) override {}
    void retraceDue() override { ++retracesDue; }

    int inputs = 0;
    int retracesDue = 0;
    std::function<void()> onInput;
    std::chrono::steady_clock::time_point clock;
    std::vector<bool> stopButton;
    std::vector<bool> countY;
    std::vector<plotting::FrameCursor> cursors;
    std::vector<std::string> formulas;
    std::vector<std::string> historyItems;
    std::vector<plotting::ItemsChange> historyChanges;
    std::string editLine;
    std::vector<bool> holds;
};

constexpr QSize kArea(400, 300);
constexpr QSize kSmaller(300, 240);

// The title picture stands here as a picture of stripes, so that a stray frame shows.
QImage startPicture() {
    QImage picture(kArea, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, (x / 7 + y / 5) % 2 ? 0xff336699u : 0xffccbb88u);
        }
    }
    return picture;
}

std::string cp(const char* utf8) {
    return formula::cp1256FromUtf8(utf8);
}

// A session as the window starts it, in a folder of its own (the history file is written in
// the current folder).
struct Session {
    explicit Session(QSize area = kArea) : session(host, startPicture()) {
        session.start(area, formula::Arithmetic::Standard);
        session.fitWindowImage(area, Qt::white);
    }
    DrawReport draw(const char* typed, bool clear = true) { return session.draw(cp(typed), clear); }
    // The drawing area's part of each surface.
    QImage shownArea() const {
        return session.windowImage().copy(0, 0, session.frame().AreaWidth, session.frame().AreaHeight);
    }
    QImage pictureArea() const {
        return session.picture().copy(0, 0, session.frame().AreaWidth, session.frame().AreaHeight);
    }
    QImage savedPicture() {
        QImage saved;
        session.withoutFrame([&](const QImage& picture) { saved = picture.copy(); });
        return saved;
    }

    RecordingHost host;
    DrawingSession session;
};

}  // namespace

class TestDrawingSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void drawReportsWhatItFound_data();
    void drawReportsWhatItFound();
    void historyFailureComesInOrderWithTheBoxes();
    void hostIsShownWhatTheHistoryChanged();
    void overlayAddsAClearingDrawReplaces();
    void resizeRedrawsTheListAtOnce();
    void resizeDuringATraceRedrawsOnceAfterIt();
    void commandsArrivingDuringATraceAreRefused();
    void stopEndsTheTrace();
    void colorsGoIntoTheNextClearingDraw();
    void savedPictureHasNoFrame_data();
    void savedPictureHasNoFrame();
    void curvesFollowADragLikeAFreshDraw();
    void curvesFollowAZoomLikeAFreshDraw();
    void withoutFollowingOnlyTheFrameMoves();
    void hiddenRemovedAndRecolouredCurves();
    void thickLinesAndThinFrame();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString startFolder_;
};

void TestDrawingSession::init() {
    startFolder_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
}

void TestDrawingSession::cleanup() {
    QDir::setCurrent(startFolder_);
    folder_.reset();
}

void TestDrawingSession::drawReportsWhatItFound_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("title");
    QTest::newRow("a curve") << QStringLiteral("س+1") << true << 0 << QStringLiteral("س+1");
    // The checker reports every fault it finds, one box each, in order.
    QTest::newRow("three faults") << QStringLiteral("س)+1") << false << 3 << QStringLiteral("س)+1");
    QTest::newRow("unfinished") << QStringLiteral("س+(") << false << 1 << QStringLiteral("س+(");
}

// The findings come back with the command's report; the host was shown the formula, and only
// a formula that passed went into the history and was traced with the controls held.
void TestDrawingSession::drawReportsWhatItFound() {
    QFETCH(QString, typed);
    QFETCH(bool, drawn);
    QFETCH(int, boxes);
    QFETCH(QString, title);
    Session s;
    const DrawReport report = s.draw(typed.toUtf8().constData());
    QCOMPARE(report.drawn, drawn);
    QCOMPARE(int(report.findings.size()), boxes);
    for (const plotting::Finding& finding : report.findings) {
        QVERIFY(finding.fileError.isEmpty());
        QVERIFY(finding.formulaBox.rfind(cp("خطأ: "), 0) == 0);
    }
    QCOMPARE(s.host.formulas, std::vector<std::string>{cp(title.toUtf8().constData())});
    QCOMPARE(s.host.stopButton, (std::vector<bool>{true, false}));
    QCOMPARE(s.host.holds, drawn ? (std::vector<bool>{true, false}) : std::vector<bool>{});
    QCOMPARE(s.host.historyItems.size(), std::size_t(drawn ? 1 : 0));
    QCOMPARE(s.session.curves().size(), std::size_t(drawn ? 1 : 0));
    QVERIFY(!s.session.running());
}

// The first version's arithmetic reports a zero divisor during the trace; a history that
// cannot be written is reported before it, as it happened first.
void TestDrawingSession::historyFailureComesInOrderWithTheBoxes() {
    QVERIFY(QDir().mkdir(QStringLiteral("func.yyy")));  // a folder in the history's way
    Session s;
    s.session.setArithmetic(formula::Arithmetic::Legacy);
    const DrawReport report = s.draw("1\\س");
    QVERIFY(report.drawn);
    QCOMPARE(report.findings.size(), std::size_t(2));
    QVERIFY(!report.findings[0].fileError.isEmpty());
    QCOMPARE(report.findings[1].formulaBox, cp("خطأ: قسمة على الصفر"));
    // The next command starts with no findings of its own, and a file refused is said once.
    QVERIFY(s.draw("س").findings.empty());
    QVERIFY(s.session.takeFindings().empty());
}

// The host is shown which items changed: all of the file at start, one at the end for a new
// formula, none for a formula already there, one less for a removal.
void TestDrawingSession::hostIsShownWhatTheHistoryChanged() {
    QFile file(QStringLiteral("func.yyy"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string lines = cp("سـ\r\nس^2ـ\r\n");
    QCOMPARE(file.write(lines.data(), qint64(lines.size())), qint64(lines.size()));
    file.close();
    Session s;
    QVERIFY(s.session.loadHistory().empty());
    s.draw("س+1");
    s.draw("س^2");
    QVERIFY(s.session.removeFromHistory(cp("سـ")).empty());
    using plotting::ItemsChange;
    QCOMPARE(s.host.historyChanges,
             (std::vector<ItemsChange>{{0, 0, 2}, {2, 0, 1}, {}, {0, 1, 0}}));
    QCOMPARE(s.host.historyItems, s.session.history().items());
    QCOMPARE(s.host.historyItems, (std::vector<std::string>{cp("س^2ـ"), cp("س+1ـ")}));
    QCOMPARE(s.host.editLine, cp("س^2ـ"));
}

// Unticked "مسح" adds the curve to the area and the list; a clearing draw leaves it alone.
void TestDrawingSession::overlayAddsAClearingDrawReplaces() {
    Session s;
    s.draw("س");
    const QImage one = s.pictureArea();
    s.draw("-س", false);
    QCOMPARE(s.session.curves().size(), std::size_t(2));
    QVERIFY(s.pictureArea() != one);

    Session other;
    other.draw("-س");
    s.draw("-س", true);
    QCOMPARE(s.session.curves().size(), std::size_t(1));
    QCOMPARE(s.pictureArea(), other.pictureArea());
    QCOMPARE(s.shownArea(), other.shownArea());
}

// A resize redraws the background and every curve of the list for the new size, at once: no
// input is handled and no box is kept, and the edit line plays no part.
void TestDrawingSession::resizeRedrawsTheListAtOnce() {
    Session s;
    s.session.setArithmetic(formula::Arithmetic::Legacy);
    s.draw("1\\س");  // a zero divisor: one box when drawn
    s.session.setArithmetic(formula::Arithmetic::Standard);
    s.draw("س^2", false);
    const int inputs = s.host.inputs;
    s.session.resizeArea(kSmaller, true);
    QCOMPARE(s.host.inputs, inputs);
    QVERIFY(s.session.takeFindings().empty());
    QCOMPARE(s.session.options().arithmetic, formula::Arithmetic::Standard);

    // The same curves drawn at the new size, by a session that was never larger.
    Session expected;
    expected.session.resizeArea(kSmaller, false);
    expected.session.setArithmetic(formula::Arithmetic::Legacy);
    expected.draw("1\\س");
    expected.session.setArithmetic(formula::Arithmetic::Standard);
    expected.draw("س^2", false);
    QCOMPARE(s.pictureArea(), expected.pictureArea());
    QCOMPARE(s.shownArea(), expected.shownArea());
}

// Resizes that arrive while a trace handles input stop it; once the command has ended the area
// is redrawn once, for the last size, without handling input.
void TestDrawingSession::resizeDuringATraceRedrawsOnceAfterIt() {
    Session s;
    int inputsAtResize = -1;
    s.host.onInput = [&] {
        if (s.host.inputs != 20) return;
        s.session.resizeArea(QSize(350, 280), true);
        s.session.resizeArea(kSmaller, true);
        inputsAtResize = s.host.inputs;
    };
    const DrawReport report = s.draw("جـا(س)");
    QVERIFY(report.drawn);
    QVERIFY(report.findings.empty());
    QCOMPARE(inputsAtResize, 20);
    QCOMPARE(s.host.inputs, 20);  // the trace stopped at its next column; the redraw took none
    QCOMPARE(s.session.frame().AreaWidth, kSmaller.width());

    Session expected;
    expected.session.resizeArea(kSmaller, false);
    expected.draw("جـا(س)");
    QCOMPARE(s.pictureArea(), expected.pictureArea());
}

// While a trace handles input, a second draw, the colours, the axes reset, an opened picture
// and a drag are refused: the trace keeps its frame and its surfaces.
void TestDrawingSession::commandsArrivingDuringATraceAreRefused() {
    Session s;
    bool tried = false;
    DrawReport second;
    s.host.onInput = [&] {
        if (tried) return;
        tried = true;
        QVERIFY(s.session.running());
        second = s.draw("س");
        s.session.chooseColors(Qt::red, Qt::black);
        s.session.mouseMoved(s.session.frame().OriginX, s.session.frame().OriginY);
        s.session.mousePressed(s.session.frame().OriginX, s.session.frame().OriginY);
        s.session.mouseMoved(10, 10);
        s.session.mouseReleased();
        s.session.resetAxes();
        s.session.openPicture(QImage(50, 50, QImage::Format_RGB32));
    };
    // The frame moved away from the middle first, so that a reset would show.
    s.session.mousePressed(200, 150);
    s.session.mouseMoved(120, 100);
    s.session.mouseReleased();
    s.draw("جتا(س)");
    QVERIFY(tried);
    QVERIFY(!second.drawn);
    QCOMPARE(s.session.curves().size(), std::size_t(1));
    QCOMPARE(QPoint(s.session.frame().OriginX, s.session.frame().OriginY), QPoint(120, 100));
    QCOMPARE(s.session.frame().LineColor, QColor(255, 255, 0));

    Session expected;
    expected.session.mousePressed(200, 150);
    expected.session.mouseMoved(120, 100);
    expected.session.mouseReleased();
    expected.draw("جتا(س)");
    QCOMPARE(s.pictureArea(), expected.pictureArea());
}

// The stop button's click ends the trace at its next column; the button is hidden and the
// command ends as usual.
void TestDrawingSession::stopEndsTheTrace() {
    Session s;
    s.host.onInput = [&] {
        if (s.host.inputs == 10) s.session.traceControls().stopClicked();
    };
    s.session.traceControls().drawPressed();
    const DrawReport report = s.draw("س");
    QVERIFY(report.drawn);
    QCOMPARE(s.host.inputs, 10);
    QVERIFY(s.session.options().StopRequested);
    QCOMPARE(s.host.stopButton, (std::vector<bool>{true, true, false, false}));
    QVERIFY(!s.session.running());
}

// Colours chosen in the grid show in the sample at once and are the curve's and the
// background's from the next clearing draw on, also when a resize redraws it.
void TestDrawingSession::colorsGoIntoTheNextClearingDraw() {
    Session s;
    s.session.chooseColors(Qt::red, Qt::white);
    QCOMPARE(QColor(s.session.picture().pixel(50, 20)), QColor(Qt::white));
    QCOMPARE(QColor(s.session.picture().pixel(50, 1)), QColor(Qt::red));
    s.draw("س");
    QCOMPARE(s.session.curves().front().line, QColor(Qt::red));
    s.session.chooseColors(Qt::green, Qt::black);  // chosen, not drawn with yet
    s.session.resizeArea(kSmaller, true);
    // The line س passes through (2, 2): 80 pixels right of and above the origin.
    const int x = s.session.frame().OriginX + 80;
    const int y = s.session.frame().OriginY - 80;
    QCOMPARE(QColor(s.session.picture().pixel(x, y)), QColor(Qt::red));
    QCOMPARE(QColor(s.session.picture().pixel(kSmaller.width() - 2, 2)), QColor(Qt::white));
    QCOMPARE(s.session.frame().LineColor, QColor(Qt::green));
}

void TestDrawingSession::savedPictureHasNoFrame_data() {
    // What happens before saving, and what the saved picture must then equal.
    using Step = std::function<void(Session&)>;
    QTest::addColumn<Step>("before");
    QTest::addColumn<Step>("expected");
    const Step nothing = [](Session&) {};
    const Step drag = [](Session& s) {
        s.session.mousePressed(200, 150);
        s.session.mouseMoved(150, 100);
        s.session.mouseReleased();
    };
    QTest::newRow("drag before the first draw") << drag << nothing;
    QTest::newRow("unit box before the first draw")
        << Step([](Session& s) { s.session.unitXBox().setValue(25); }) << nothing;
    QTest::newRow("axes reset before the first draw")
        << Step([drag](Session& s) {
               drag(s);
               s.session.resetAxes();
           })
        << nothing;
    QTest::newRow("drag after a first draw without clearing")
        << Step([drag](Session& s) {
               s.draw("س", false);
               drag(s);
           })
        << Step([](Session& s) { s.draw("س", false); });
    QTest::newRow("drag after a clearing draw")
        << Step([drag](Session& s) {
               s.draw("س");
               drag(s);
           })
        << Step([](Session& s) { s.draw("س"); });
    QTest::newRow("unit box after an opened picture")
        << Step([](Session& s) {
               s.session.openPicture(startPicture().mirrored());
               s.session.unitXBox().setValue(60);
           })
        << Step([](Session& s) { s.session.openPicture(startPicture().mirrored()); });
}

// Whatever painted the frame, and however often, a saved picture holds no trace of it.
void TestDrawingSession::savedPictureHasNoFrame() {
    using Step = std::function<void(Session&)>;
    QFETCH(Step, before);
    QFETCH(Step, expected);
    Session s;
    before(s);
    const QImage shown = s.session.picture().copy();
    Session reference;
    expected(reference);
    QCOMPARE(s.savedPicture(), reference.savedPicture());
    // Saving puts the frame back as it was.
    QCOMPARE(s.session.picture(), shown);
}

namespace {

// A session drawing the curves of `formulas` (the first clears) at the frame it has then.
void drawAll(Session& s, const std::vector<const char*>& formulas) {
    bool clear = true;
    for (const char* typed : formulas) {
        QVERIFY(s.draw(typed, clear).drawn);
        clear = false;
    }
}

}  // namespace

// With the curves following the axes, a drag of the origin re-traces them when the window
// says it is time (not at each move), and the release shows exactly what a fresh draw at the
// new frame shows.
void TestDrawingSession::curvesFollowADragLikeAFreshDraw() {
    const std::vector<const char*> formulas{"س^2", "جـا(س)", "1\\س"};
    Session s;
    drawAll(s, formulas);
    s.session.setFollowAxes(true);
    const QImage before = s.pictureArea();
    const plotting::GraphFrame& frame = s.session.frame();
    s.session.mousePressed(frame.OriginX, frame.OriginY);
    s.session.mouseMoved(150, 100);
    s.session.mouseMoved(130, 90);
    QCOMPARE(s.host.retracesDue, 1);  // asked once for the moves between two pictures
    QCOMPARE(frame.OriginX, 130);
    s.session.catchUp();
    const QImage caughtUp = s.pictureArea();
    QVERIFY(caughtUp != before);
    s.session.mouseMoved(120, 80);
    s.session.mouseReleased();  // the last position is traced at once
    QCOMPARE(s.host.retracesDue, 2);

    Session fresh;
    fresh.session.mousePressed(fresh.session.frame().OriginX, fresh.session.frame().OriginY);
    fresh.session.mouseMoved(120, 80);
    fresh.session.mouseReleased();
    drawAll(fresh, formulas);
    QCOMPARE(s.pictureArea(), fresh.pictureArea());
    QCOMPARE(s.shownArea(), fresh.shownArea());
}

// A zoom moves both units and the origin in one command: the curves are traced once, at the
// new frame, as a fresh draw there traces them.
void TestDrawingSession::curvesFollowAZoomLikeAFreshDraw() {
    const std::vector<const char*> formulas{"س^3-س", "|||(س)-1"};
    Session s;
    drawAll(s, formulas);
    s.session.setFollowAxes(true);
    s.session.zoom(QPoint(260, 120), plotting::kZoomStep, plotting::kZoomStep);
    const plotting::GraphFrame zoomed = s.session.frame();
    QCOMPARE(zoomed.UnitX, 50);
    QCOMPARE(zoomed.UnitY, 50);
    QCOMPARE(s.host.retracesDue, 0);

    Session fresh;
    fresh.session.unitXBox().setValue(50);
    fresh.session.mousePressed(fresh.session.frame().OriginX, fresh.session.frame().OriginY);
    fresh.session.mouseMoved(zoomed.OriginX, zoomed.OriginY);
    fresh.session.mouseReleased();
    QCOMPARE(fresh.session.frame().OriginX, zoomed.OriginX);
    drawAll(fresh, formulas);
    QCOMPARE(s.pictureArea(), fresh.pictureArea());
}

// Unticked (as the program starts), a drag or a zoom moves the frame alone and the curves
// stay where they were drawn.
void TestDrawingSession::withoutFollowingOnlyTheFrameMoves() {
    Session s;
    drawAll(s, {"س^2"});
    QVERIFY(!s.session.followsAxes());
    const QImage saved = s.savedPicture();
    s.session.zoom(QPoint(100, 100), plotting::kZoomStep, plotting::kZoomStep);
    const plotting::GraphFrame& frame = s.session.frame();
    s.session.mousePressed(frame.OriginX, frame.OriginY);
    s.session.mouseMoved(90, 200);
    s.session.mouseReleased();
    QCOMPARE(s.host.retracesDue, 0);
    QCOMPARE(s.savedPicture(), saved);
}

// Hiding, removing and recolouring a curve of the list draws the area again as the list
// then is; a hidden curve stays in the list.
void TestDrawingSession::hiddenRemovedAndRecolouredCurves() {
    Session s;
    drawAll(s, {"س", "س^2", "جتا(س)"});
    s.session.setCurveVisible(1, false);
    QCOMPARE(s.session.curves().size(), std::size_t{3});
    Session two;
    drawAll(two, {"س", "جتا(س)"});
    QCOMPARE(s.pictureArea(), two.pictureArea());

    s.session.removeCurve(1);
    QCOMPARE(s.session.curves().size(), std::size_t{2});
    QCOMPARE(s.pictureArea(), two.pictureArea());

    // The first curve (y = x) is red now, at x = 2 say; the other keeps its colour.
    s.session.setCurveColor(0, Qt::red);
    const plotting::GraphFrame& frame = s.session.frame();
    QCOMPARE(s.session.curves()[0].line, QColor(Qt::red));
    QCOMPARE(s.session.picture().pixel(frame.OriginX + 2 * frame.UnitX, frame.OriginY - 2 * frame.UnitY),
             QColor(Qt::red).rgb());
    QCOMPARE(s.session.picture().pixel(frame.OriginX, frame.OriginY - frame.UnitY),
             s.session.curves()[1].line.rgb());
}

// A curve drawn 3 pixels wide covers the rows above and below its line; the frame's axes
// stay one pixel wide.
void TestDrawingSession::thickLinesAndThinFrame() {
    Session thin;
    drawAll(thin, {"1"});
    Session thick;
    thick.session.setLineWidth(3);
    drawAll(thick, {"1"});
    const plotting::GraphFrame& frame = thick.session.frame();
    const int row = frame.OriginY - frame.UnitY;  // y = 1
    const QRgb line = frame.LineColor.rgb();
    const QRgb back = frame.BackColor.rgb();
    for (int dy : {-1, 1}) {
        QCOMPARE(thin.session.picture().pixel(60, row + dy), back);
        QCOMPARE(thick.session.picture().pixel(60, row + dy), line);
    }
    QCOMPARE(thick.session.curves().front().width, 3);
    // The x axis is one row: the rows beside it away from any curve keep the background.
    QCOMPARE(thick.session.picture().pixel(60, frame.OriginY - 2), back);
    QCOMPARE(thick.session.picture().pixel(60, frame.OriginY + 2), back);
    // The redraw of a resize keeps each curve's width.
    thick.session.setLineWidth(1);
    thick.session.resizeArea(kArea, true);
    QCOMPARE(thick.session.picture().pixel(60, row + 1), line);
}

QTEST_MAIN(TestDrawingSession)
#include "tst_drawing_session.moc"
