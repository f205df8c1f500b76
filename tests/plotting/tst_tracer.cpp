// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "plotting/column_values.h"
#include "plotting/event_loop_host.h"
#include "plotting/trace_controls.h"
#include "plotting/tracer.h"
#include "scene.h"

using namespace std::chrono_literals;
using plotting::TraceSample;
using test::kBlue;
using test::kYellow;

namespace {

// Records what the tracer asks of the window; pauses take no time. Its clock moves one
// millisecond each time it is read, so time passes with the work done.
class RecordingHost : public plotting::TraceHost {
public:
    void pause(std::chrono::microseconds duration) override { pauses.push_back(duration); }
    void handleInput() override {
        inputTimes.push_back(clock);
        if (onInput) onInput();
    }
    std::chrono::steady_clock::time_point now() override {
        clock += 1ms;
        return clock;
    }

    std::vector<std::chrono::microseconds> pauses;
    std::vector<std::chrono::steady_clock::time_point> inputTimes;
    std::function<void()> onInput;
    std::chrono::steady_clock::time_point clock;
};

// Remembers, for each box, how many columns the trace had finished when it was shown.
class ColumnReporter : public formula::ErrorReporter {
public:
    void showErrorBox(const std::string& text) override {
        boxes.push_back(text);
        columnsDone.push_back(tracer ? tracer->samples().size() : 0);
    }
    std::vector<std::string> boxes;
    std::vector<std::size_t> columnsDone;
    const plotting::CurveTracer* tracer = nullptr;
};

// A window's worth of tracing state without the window.
struct Trace {
    Trace(int width, int height, int originX, int originY, int unitX, int unitY,
          plotting::TraceHost* customHost = nullptr)
        : scene(width, height, originX, originY, unitX, unitY),
          Countx(2, 240, 5, unitX),
          CountY(2, 240, 5, unitY),
          tracer(scene.frame, options, scene.surfaces, Countx, CountY, reporter,
                 customHost ? *customHost : host) {
        reporter.tracer = &tracer;
        // The tests below that do not say otherwise pin the first version's arithmetic.
        options.arithmetic = formula::Arithmetic::Legacy;
    }

    const std::vector<TraceSample>& run(const char* typed, unsigned passes = 1) {
        coded = test::codedFormula(typed);
        if (coded.empty()) qFatal("the checker refused %s", typed);
        tracer.DrawFunction(coded, passes);
        return tracer.samples();
    }

    std::optional<int> rowAt(int column, int pass = 1) const {
        for (const TraceSample& s : tracer.samples()) {
            if (s.pass == pass && s.column == column) return s.row;
        }
        qFatal("no sample at column %d of pass %d", column, pass);
    }

    // Pixels of the curve colour on the window canvas, the grid dots left out.
    std::set<std::pair<int, int>> curvePixels() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < scene.windowImage.height(); ++y) {
            for (int x = 0; x < scene.windowImage.width(); ++x) {
                if (scene.windowImage.pixel(x, y) == scene.frame.LineColor.rgb() &&
                    !scene.isGridDot(x, y)) {
                    out.insert({x, y});
                }
            }
        }
        return out;
    }

    test::Scene scene;
    plotting::TraceOptions options;
    toolkit::SpinModel Countx;
    toolkit::SpinModel CountY;
    ColumnReporter reporter;
    RecordingHost host;
    plotting::CurveTracer tracer;
    std::string coded;
};

const std::string kDivisionByZeroBox = formula::cp1256FromUtf8("خطأ: قسمة على الصفر");

// A change of the frame between two traces.
struct ViewStep {
    int dx = 0, dy = 0;  // the origin moves
    int unitX = 0;       // or, when not 0, both units become this
};

}  // namespace

Q_DECLARE_METATYPE(ViewStep)

class TestTracer : public QObject {
    Q_OBJECT

private slots:
    void keptValuesPaintWhatAFreshTracePaints_data();
    void keptValuesPaintWhatAFreshTracePaints();
    void sampleRow_data();
    void sampleRow();
    void sineAtUnitsOf40();
    void everyColumnEvaluatedOncePerPass_data();
    void everyColumnEvaluatedOncePerPass();
    void divisionByTheVariableShowsOneBoxAtTheOrigin();
    void gridDotsLeftOfEveryWholeUnitPoint();
    void mirrorImage();
    void wholeNumberSteps();
    void expLeavesTheTopWithoutALineBack();
    void failedColumnsLeaveGaps();
    void pauseBeforeEachColumn_data();
    void pauseBeforeEachColumn();
    void inputHandledAtLeastEvery30ms();
    void stopEndsTheTraceAtTheNextColumn();
    void stopButtonEndsASlowTrace_data();
    void stopButtonEndsASlowTrace();
    void secondTraceIgnoredWhileOneRuns();
    void controlHandlers();
    void standardGapsPolesAndNotes_data();
    void standardGapsPolesAndNotes();
    void stoppedTraceSaysSomeValuesOnly();
    void standardParabolaOpensDownwards();
    void standardWholeNumberSteps();
};

// Area 615 x 473, origin (307, 236), units of 40; the formulas are constants, sampled at the
// origin's column. kGap stands for a failed computation.
constexpr int kGap = 1 << 30;

void TestTracer::sampleRow_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("sign");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<int>("row");

    // The pixel position is stored before it is truncated: 236 + 0.35 x 40 is computed as
    // 249.99999999999636 and stored as 250.
    QTest::newRow("position stored: below the axis") << "-0.35" << 1 << false << 250;
    QTest::newRow("position stored: above the axis") << "0.6" << 1 << false << 212;
    QTest::newRow("truncated towards zero") << "0.35" << 1 << false << 222;
    QTest::newRow("mirror sign") << "0.6" << -1 << false << 260;
    QTest::newRow("far above keeps its side") << "1000" << 1 << false << -946;
    QTest::newRow("far below keeps its side") << "-1000" << 1 << false << 946;
    QTest::newRow("mirrored far above is below") << "1000" << -1 << false << 946;
    QTest::newRow("evaluation overflows: gap")
        << "9999999*9999999*9999999*9999999*9999999*9999999" << 1 << false << kGap;
    QTest::newRow("position overflows: gap")
        << "1000000000*1000000000*1000000000*10000000000" << 1 << false << kGap;

    // Whole-number mode: down to the whole unit at or below, on both sides of the axis.
    QTest::newRow("whole: 2.5 to 2") << "2.5" << 1 << true << 236 - 80;
    QTest::newRow("whole: 0.97 to 0") << "0.97" << 1 << true << 236;
    // Heights are taken from the row: 0.99 x 40 lies within the pixel of one unit.
    QTest::newRow("whole: 0.99 to 1") << "0.99" << 1 << true << 236 - 40;
    QTest::newRow("whole: 0 stays") << "0" << 1 << true << 236;
    QTest::newRow("whole: -0.5 to -1") << "-0.5" << 1 << true << 236 + 40;
    QTest::newRow("whole: -1 stays") << "-1" << 1 << true << 236 + 40;
    QTest::newRow("whole: -2 stays") << "-2" << 1 << true << 236 + 80;
    QTest::newRow("whole: -2.5 to -3") << "-2.5" << 1 << true << 236 + 120;
    QTest::newRow("whole: mirrored 2.5 to -3") << "2.5" << -1 << true << 236 + 120;
    QTest::newRow("whole: far above") << "1000" << 1 << true << 236 - 29 * 40;
}

void TestTracer::sampleRow() {
    QFETCH(QString, formula);
    QFETCH(int, sign);
    QFETCH(bool, integer);
    QFETCH(int, row);
    plotting::GraphFrame frame;
    frame.AreaWidth = 615;
    frame.AreaHeight = 473;
    frame.OriginX = 307;
    frame.OriginY = 236;
    const std::string coded = test::codedFormula(formula.toUtf8().constData());
    QVERIFY(!coded.empty());
    formula::CollectingReporter reporter;

    formula::CompiledFormula prepared(coded);
    const std::optional<int> got = plotting::SampleRow(prepared, 307, sign, frame, integer, reporter);
    QCOMPARE(got.value_or(kGap), row);
    QVERIFY(reporter.boxes.empty());
}

void TestTracer::sineAtUnitsOf40() {
    Trace t(615, 473, 307, 236, 40, 40);
    const auto& samples = t.run("جـا(س)");

    QCOMPARE(samples.size(), std::size_t(616));
    QCOMPARE(t.rowAt(307), 236);
    QCOMPARE(t.rowAt(307 + 63), 236 - 40);
    QCOMPARE(t.rowAt(307 - 63), 236 + 39);  // one pixel short: rows truncate towards zero
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end(),
                                                 [](auto& a, auto& b) { return *a.row < *b.row; });
    QCOMPARE(*low->row, 236 - 40);
    QCOMPARE(*high->row, 236 + 39);

    // Each point is where the next line starts, so every sample inside the area is painted
    // on both surfaces; the pen was left in the copy mode the frame leaves.
    for (const TraceSample& s : samples) {
        if (s.column < 1 || s.column >= 615) continue;
        QCOMPARE(t.scene.windowImage.pixel(s.column, *s.row), kYellow);
        QCOMPARE(t.scene.pictureImage.pixel(s.column, *s.row), kYellow);
    }
    QCOMPARE(t.scene.pictureImage, t.scene.windowImage);
    QVERIFY(t.reporter.boxes.empty());
}

void TestTracer::everyColumnEvaluatedOncePerPass_data() {
    QTest::addColumn<unsigned>("passes");
    QTest::newRow("one pass") << 1u;
    QTest::newRow("with the mirror image") << 2u;
}

// Dividing by zero at every column shows one box per evaluation.
void TestTracer::everyColumnEvaluatedOncePerPass() {
    QFETCH(unsigned, passes);
    Trace t(615, 473, 307, 236, 40, 40);
    const auto& samples = t.run("1\\(س-س)", passes);
    QCOMPARE(samples.size(), std::size_t(616 * passes));
    QCOMPARE(t.reporter.boxes.size(), std::size_t(616 * passes));
    QCOMPARE(samples.back().column, 615);
    QCOMPARE(samples.back().pass, int(passes));
}

void TestTracer::divisionByTheVariableShowsOneBoxAtTheOrigin() {
    Trace t(615, 473, 307, 236, 40, 40);
    t.run("1\\س");
    QCOMPARE(t.reporter.boxes, std::vector<std::string>{kDivisionByZeroBox});
    QCOMPARE(t.reporter.columnsDone, std::vector<std::size_t>{307});  // columns 0 .. 306 done
    QCOMPARE(t.rowAt(307), -946);  // the evaluator's 300 there, far above
    QCOMPARE(t.tracer.samples().size(), std::size_t(616));
}

// Units come from the boxes, not from the frame: 30 across, 50 up. A curve far below the
// area leaves only the dots, one pixel left of each whole-unit point. The frame itself is
// written by the boxes' handlers alone (none are connected here).
void TestTracer::gridDotsLeftOfEveryWholeUnitPoint() {
    Trace t(200, 150, 95, 70, 40, 40);
    t.Countx.setValue(30);
    t.CountY.setValue(50);
    t.run("-1000");
    QCOMPARE(t.scene.frame.UnitX, 40);
    QCOMPARE(t.scene.frame.UnitY, 40);

    std::set<std::pair<int, int>> expected;
    for (int x = 95 % 30; x < 200; x += 30) {
        for (int y = 70 % 50; y < 150; y += 50) expected.insert({x - 1, y});
    }
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (t.scene.windowImage.pixel(x, y) != kBlue) painted.insert({x, y});
            QCOMPARE(t.scene.pictureImage.pixel(x, y), t.scene.windowImage.pixel(x, y));
        }
    }
    QCOMPARE(painted, expected);
    QVERIFY(expected.count({4, 20}) == 1);
}

// y = x / 2 and its mirror image: the second pass goes on from its column 0, the first one
// starts at column 1.
void TestTracer::mirrorImage() {
    Trace t(200, 200, 100, 100, 40, 40);
    const auto& samples = t.run("س\\2", 2);
    QCOMPARE(samples.size(), std::size_t(402));
    QCOMPARE(t.rowAt(100, 1), 100);
    QCOMPARE(t.rowAt(100, 2), 100);
    QCOMPARE(t.rowAt(0, 1), 150);
    QCOMPARE(t.rowAt(0, 2), 50);
    QVERIFY(*t.rowAt(200, 1) < 100);  // rising to the right
    QVERIFY(*t.rowAt(200, 2) > 100);  // falling to the right
    for (int x = 0; x <= 200; ++x) {
        const int up = 100 - *t.rowAt(x, 1), down = *t.rowAt(x, 2) - 100;
        QVERIFY(std::abs(up - down) <= 1);  // truncation may take one pixel off either
    }

    QCOMPARE(t.scene.windowImage.pixel(0, 50), kYellow);
    QCOMPARE(t.scene.pictureImage.pixel(0, 50), kYellow);
    QCOMPARE(t.scene.windowImage.pixel(0, 150), kBlue);
    QCOMPARE(t.scene.windowImage.pixel(1, *t.rowAt(1, 1)), kYellow);
    QCOMPARE(t.scene.windowImage.pixel(100, 100), kYellow);  // both cross at the origin
}

// y = x in whole numbers: runs at whole-unit heights, no risers; below the axis every
// height drops to the whole unit at or below it.
void TestTracer::wholeNumberSteps() {
    Trace t(615, 473, 307, 236, 40, 40);
    t.options.IntegerPartOnly = true;
    const auto& samples = t.run("س");

    for (const TraceSample& s : samples) QCOMPARE((236 - *s.row) % 40, 0);
    for (int k = 0; k <= 6; ++k) QCOMPARE(*t.rowAt(307 + 40 * k + 20), 236 - 40 * k);
    QCOMPARE(*t.rowAt(307 - 20), 236 + 40);  // -0.5 drops to -1
    QCOMPARE(*t.rowAt(307 - 40), 236 + 40);  // -1 stays
    QCOMPARE(*t.rowAt(307 - 80), 236 + 80);  // -2 stays
    QCOMPARE(*t.rowAt(307 - 100), 236 + 120);

    const auto pixels = t.curvePixels();
    for (const auto& [x, y] : pixels) {
        QVERIFY2((236 - y) % 40 == 0,
                 qPrintable(QStringLiteral("riser pixel %1,%2").arg(x).arg(y)));
    }
    QVERIFY(pixels.count({307 + 20, 236}) == 1);
    QVERIFY(pixels.count({307 + 60, 236 - 40}) == 1);
    QVERIFY(pixels.count({307 - 20, 236 + 40}) == 1);
    QVERIFY(pixels.count({307 - 60, 236 + 80}) == 1);
}

void TestTracer::expLeavesTheTopWithoutALineBack() {
    Trace t(615, 473, 307, 236, 40, 40);
    const auto& samples = t.run("يــ(س)");
    QCOMPARE(samples.back().row, std::optional<int>(-946));
    for (std::size_t i = 1; i < samples.size(); ++i)
        QVERIFY(*samples[i].row <= *samples[i - 1].row);

    const auto pixels = t.curvePixels();
    QVERIFY(pixels.count({307, 236 - 40}) == 1);
    QVERIFY(std::any_of(pixels.begin(), pixels.end(), [](auto& p) { return p.second == 0; }));
    for (const auto& [x, y] : pixels) QVERIFY2(y < 236, qPrintable(QString::number(x)));
}

// 1 to a power beyond 32 bits cannot be evaluated: the curve (a row of ones) is good near
// x = 0 and x = 1 only. Each good stretch is a line of its own: nothing is painted across
// the gaps, and a stretch starts at its first good column.
void TestTracer::failedColumnsLeaveGaps() {
    Trace t(200, 200, 100, 100, 40, 40);
    const auto& samples = t.run("1^(100000000000*س*س*(س-1)*(س-1))");
    QCOMPARE(t.rowAt(100), std::optional<int>(60));
    QCOMPARE(t.rowAt(140), std::optional<int>(60));
    QCOMPARE(t.rowAt(120), std::nullopt);
    QCOMPARE(t.rowAt(0), std::nullopt);

    std::set<std::pair<int, int>> expected;
    int stretches = 0;
    for (std::size_t i = 0; i < samples.size();) {
        if (!samples[i].row) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end + 1 < samples.size() && samples[end + 1].row) ++end;
        // One row throughout, so the stretch paints its columns but its last.
        for (std::size_t k = i; k < end; ++k) expected.insert({samples[k].column, 60});
        ++stretches;
        i = end + 1;
    }
    QCOMPARE(stretches, 2);
    std::erase_if(expected, [&](const auto& p) { return t.scene.isGridDot(p.first, p.second); });
    QCOMPARE(t.curvePixels(), expected);
}

void TestTracer::pauseBeforeEachColumn_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("microseconds");
    QTest::newRow("200: no pause") << 200 << 0;
    QTest::newRow("190: one step") << 190 << 500;
    QTest::newRow("100") << 100 << 5000;
    QTest::newRow("0: 10 ms") << 0 << 10000;
}

void TestTracer::pauseBeforeEachColumn() {
    QFETCH(int, speed);
    QFETCH(int, microseconds);
    Trace t(30, 20, 15, 10, 40, 40);
    t.options.DrawSpeed = speed;
    t.run("س", 2);
    if (microseconds == 0) {
        QVERIFY(t.host.pauses.empty());
    } else {
        const std::vector<std::chrono::microseconds> each(62,
                                                          std::chrono::microseconds(microseconds));
        QCOMPARE(t.host.pauses, each);
        QCOMPARE(t.host.inputTimes.size(), std::size_t(62));  // after every column
    }
}

void TestTracer::inputHandledAtLeastEvery30ms() {
    Trace t(615, 473, 307, 236, 40, 40);
    const auto start = t.host.clock;
    t.run("س");
    const auto end = t.host.clock;
    QVERIFY(t.host.inputTimes.size() >= 10);
    auto previous = start;
    for (const auto time : t.host.inputTimes) {
        QVERIFY(time - previous <= 31ms);
        previous = time;
    }
    QVERIFY(end - previous <= 31ms);
}

void TestTracer::stopEndsTheTraceAtTheNextColumn() {
    Trace t(100, 100, 50, 50, 40, 40);
    t.options.DrawSpeed = 0;
    int inputs = 0;
    t.host.onInput = [&] {
        if (++inputs == 5) t.options.StopRequested = true;
    };
    const auto& samples = t.run("س", 2);
    QCOMPARE(samples.size(), std::size_t(5));
    QCOMPARE(samples.back().column, 4);
}

// The running program's host handles the window's events between columns; a timer stands
// in for the click on the stop button. A trace is slow at speed 0 (over 6 seconds), or at
// the fastest speed for long powers that are raised again at every column: there each of
// the nine powers' bases changes with the column and comes back at no other, and a base
// near 1 takes up to 46340 multiplications, so that the trace takes about a second.
void TestTracer::stopButtonEndsASlowTrace_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("speed");
    QString powers;
    for (int k = 0; k < 9; ++k) {
        powers += QStringLiteral("((س)\\(%1)+(1))^(99999)+").arg(25000 + k);
    }
    powers += QStringLiteral("س");
    QTest::newRow("sine at speed 0") << QStringLiteral("جـا(س)") << 0;
    QTest::newRow("long powers at the fastest speed") << powers << plotting::kFastestDrawSpeed;
}

void TestTracer::stopButtonEndsASlowTrace() {
    QFETCH(QString, formula);
    QFETCH(int, speed);
    plotting::EventLoopTraceHost host;
    Trace t(615, 473, 307, 236, 40, 40, &host);
    toolkit::SpinModel DelayTimer(
        plotting::TraceControls::kSpeedMinimum, plotting::TraceControls::kSpeedMaximum,
        plotting::TraceControls::kSpeedStep, plotting::TraceControls::kSpeedMaximum);
    std::vector<bool> stopShown;
    plotting::TraceControls controls(t.options, DelayTimer,
                                     [&](bool shown) { stopShown.push_back(shown); });
    controls.connect();
    DelayTimer.setValue(speed);
    QCOMPARE(t.options.DrawSpeed, speed);

    controls.drawPressed();
    QTimer::singleShot(100, [&] { controls.stopClicked(); });
    const auto& samples = t.run(formula.toUtf8().constData());

    QVERIFY(t.options.StopRequested);
    QCOMPARE(stopShown, (std::vector<bool>{true, false}));
    QVERIFY(!samples.empty());
    QVERIFY2(samples.size() < 300, qPrintable(QString::number(samples.size())));
    QVERIFY(!t.tracer.running());
}

// Input handled during a trace may reach the draw command again; that call does nothing.
void TestTracer::secondTraceIgnoredWhileOneRuns() {
    Trace t(100, 100, 50, 50, 40, 40);
    t.options.DrawSpeed = 190;
    const std::string other = test::codedFormula("1\\س");
    t.host.onInput = [&] {
        QVERIFY(t.tracer.running());
        t.tracer.DrawFunction(other, 2);
    };
    const auto& samples = t.run("س");
    QCOMPARE(samples.size(), std::size_t(101));
    QVERIFY(t.reporter.boxes.empty());
    QVERIFY(!t.tracer.running());
}

void TestTracer::controlHandlers() {
    plotting::TraceOptions options;
    toolkit::SpinModel DelayTimer(0, 200, 10, 200);
    std::vector<bool> shown;
    plotting::TraceControls controls(options, DelayTimer, [&](bool s) { shown.push_back(s); });
    controls.connect();

    controls.clearChanged();
    controls.mirrorChanged();
    controls.integerPartChanged();
    QVERIFY(!options.ClearBeforeDraw);
    QVERIFY(options.DrawCounterpart);
    QVERIFY(options.IntegerPartOnly);
    controls.integerPartChanged();
    QVERIFY(!options.IntegerPartOnly);

    DelayTimer.stepDown();
    QCOMPARE(options.DrawSpeed, 190);

    options.StopRequested = true;
    controls.drawPressed();
    QVERIFY(!options.StopRequested);
    controls.stopPressed();  // the button hides: its click would never come
    QVERIFY(options.StopRequested);
    QCOMPARE(shown, (std::vector<bool>{true, false}));
}

// In the standard arithmetic a column without a value is a gap and no box; a pole between two
// columns leaves the curve open, a steep continuous crossing does not; the summary says why.
void TestTracer::standardGapsPolesAndNotes_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QList<int>>("gapColumns");     // columns without a row (all of them listed)
    QTest::addColumn<QList<int>>("brokenColumns");  // columns not joined to the one before
    QTest::addColumn<QString>("note");

    const QString general = QStringLiteral("الدالة غير معرّفة عند بعض قيم س");
    QList<int> leftHalf;
    for (int c = 0; c <= 200; ++c) leftHalf << c;  // x <= 0 at 40 pixels per unit from 200
    // At 400 x 300, origin (200, 150), 40 px per unit: x = (column - 200) / 40.
    QTest::newRow("1\\س: a gap at x = 0") << "1\\س" << QList<int>{200} << QList<int>{}
                                         << QStringLiteral("قسمة على الصفر عند بعض قيم س");
    QTest::newRow("لـغ(س): nothing left of the axis")
        << "لـغ(س)" << leftHalf << QList<int>{} << general;
    QTest::newRow("جذر(-س): only left of the axis") << "جذر(-س)" << [] {
        QList<int> right;
        for (int c = 201; c <= 400; ++c) right << c;
        return right;
    }() << QList<int>{} << general;
    // ±π/2 and ±3π/2 lie between columns 137|138, 262|263, 11|12 and 388|389.
    QTest::newRow("ظـا(س): open at its four poles")
        << "ظـا(س)" << QList<int>{} << QList<int>{12, 138, 263, 389} << QString();
    // 1000*س-12.5 runs from row 650 (below) at column 200 to row -350 (above) at 201.
    QTest::newRow("1000*س-12.5: steep but joined") << "1000*س-12.5" << QList<int>{}
                                                   << QList<int>{} << QString();
    QTest::newRow("mixed causes name no division")
        << "1\\س+لـغ(س)" << leftHalf << QList<int>{} << general;
    QList<int> everyColumn;
    for (int c = 0; c <= 400; ++c) everyColumn << c;
    const QString wholeView = QStringLiteral("غير معرّفة في كل المجال الظاهر");
    QTest::newRow("جذر(-1-س^2): no value anywhere in the view")
        << "جذر(-1-س^2)" << everyColumn << QList<int>{} << wholeView;
    QTest::newRow("1\\(س-س): a zero divisor at every column")
        << "1\\(س-س)" << everyColumn << QList<int>{} << wholeView;
}

void TestTracer::standardGapsPolesAndNotes() {
    QFETCH(QString, formula);
    QFETCH(QList<int>, gapColumns);
    QFETCH(QList<int>, brokenColumns);
    QFETCH(QString, note);

    Trace t(400, 300, 200, 150, 40, 40);
    t.options.arithmetic = formula::Arithmetic::Standard;
    const QByteArray typed = formula.toUtf8();
    const auto& samples = t.run(typed.constData());
    QCOMPARE(samples.size(), std::size_t(401));
    QList<int> gaps, broken;
    for (const TraceSample& s : samples) {
        if (!s.row) gaps << s.column;
        if (s.broken) broken << s.column;
    }
    QCOMPARE(gaps, gapColumns);
    QCOMPARE(broken, brokenColumns);
    QVERIFY(t.reporter.boxes.empty());
    QCOMPARE(t.tracer.summary().undefinedSamples, int(gapColumns.size()));
    QCOMPARE(plotting::UndefinedNote(t.tracer.summary()), note);

    // No column is painted from top to bottom: a pole draws no line across the area.
    const auto pixels = t.curvePixels();
    for (int column = 0; column < 400; ++column) {
        const auto inColumn = std::count_if(pixels.begin(), pixels.end(),
                                            [&](const auto& p) { return p.first == column; });
        if (formula.startsWith(QStringLiteral("1000")) && (column == 200 || column == 201)) {
            continue;
        }
        QVERIFY2(inColumn < 290, qPrintable(QStringLiteral("column %1").arg(column)));
    }
    if (formula.startsWith(QStringLiteral("1000"))) {
        // The steep crossing is drawn through the whole height.
        for (int row = 0; row < 300; ++row) {
            QVERIFY2(pixels.count({200, row}) || pixels.count({201, row}),
                     qPrintable(QStringLiteral("row %1").arg(row)));
        }
    }
}

// A trace stopped before its end has seen part of the view only: a formula without a value in
// the columns it reached is said to have none at some x, not everywhere.
void TestTracer::stoppedTraceSaysSomeValuesOnly() {
    Trace t(100, 100, 50, 50, 40, 40);
    t.options.arithmetic = formula::Arithmetic::Standard;
    t.options.DrawSpeed = 0;
    int inputs = 0;
    t.host.onInput = [&] {
        if (++inputs == 5) t.options.StopRequested = true;
    };
    t.run("جذر(-1-س^2)");
    QCOMPARE(t.tracer.summary().samples, 5);
    QCOMPARE(t.tracer.summary().undefinedSamples, 5);
    QCOMPARE(plotting::UndefinedNote(t.tracer.summary()),
             QStringLiteral("الدالة غير معرّفة عند بعض قيم س"));

    // The same formula traced to the end, in both passes of the mirror image.
    t.options.StopRequested = false;
    t.host.onInput = nullptr;
    t.run("جذر(-1-س^2)", 2);
    QCOMPARE(t.tracer.summary().samples, 202);
    QCOMPARE(plotting::UndefinedNote(t.tracer.summary()),
             QStringLiteral("غير معرّفة في كل المجال الظاهر"));
}

void TestTracer::standardParabolaOpensDownwards() {
    Trace t(400, 300, 200, 150, 40, 40);
    t.options.arithmetic = formula::Arithmetic::Standard;
    t.run("1-س^2");
    QCOMPARE(t.rowAt(200), std::optional<int>(110));  // (0, 1)
    QCOMPARE(t.rowAt(240), std::optional<int>(150));  // (1, 0)
    QCOMPARE(t.rowAt(160), std::optional<int>(150));  // (-1, 0)
    QCOMPARE(t.rowAt(280), std::optional<int>(270));  // (2, -3)
    // x carries every bit: it is not cut to two decimals, so the line has no steps (at 128
    // pixels per unit every column's x and row are exact binary fractions).
    Trace fine(400, 300, 0, 150, 128, 128);
    fine.options.arithmetic = formula::Arithmetic::Standard;
    fine.run("س");
    for (int column = 0; column <= 150; ++column) {
        QCOMPARE(fine.rowAt(column), std::optional<int>(150 - column));
    }
    // The mirror pass negates the value.
    Trace mirror(400, 300, 200, 150, 40, 40);
    mirror.options.arithmetic = formula::Arithmetic::Standard;
    mirror.run("1-س^2", 2);
    QCOMPARE(mirror.rowAt(200, 2), std::optional<int>(190));
}

void TestTracer::standardWholeNumberSteps() {
    Trace t(400, 300, 200, 150, 40, 40);
    t.options.arithmetic = formula::Arithmetic::Standard;
    t.options.IntegerPartOnly = true;
    t.run("س\\2");
    QCOMPARE(t.rowAt(200), std::optional<int>(150));  // 0
    QCOMPARE(t.rowAt(279), std::optional<int>(150));  // 0.9875 -> 0
    QCOMPARE(t.rowAt(280), std::optional<int>(110));  // 1
    QCOMPARE(t.rowAt(199), std::optional<int>(190));  // -0.0125 -> -1
}

// Traces with the values kept from the trace before paint the same pixels and samples as
// traces that evaluate every column afresh, in both arithmetics, with the mirror image and
// the whole part; a pan by whole pixels evaluates only the columns that came into view.
void TestTracer::keptValuesPaintWhatAFreshTracePaints_data() {
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<unsigned>("passes");
    QTest::addColumn<bool>("integerPart");
    // The columns a step must evaluate: -1 for all of them.
    QTest::addColumn<QList<ViewStep>>("steps");
    QTest::addColumn<QList<int>>("evaluated");

    const QList<ViewStep> pans{{3, 0}, {-7, 0}, {0, 5}, {0, 0, 50}, {2, -1}, {-500, 0}};
    // 401 columns: the first trace, then 3 and 7 new ones, none for a vertical move, all for
    // a new unit, 2 after it, all when none of the old ones is left in view.
    const QList<int> counts{401, 3, 7, 0, 401, 2, 401};
    const bool L = true;
    const bool S = false;
    QTest::newRow("legacy sine, mirrored") << L << "جـا(س)*3" << 2u << false << pans << counts;
    QTest::newRow("standard sine, mirrored") << S << "جـا(س)*3" << 2u << false << pans << counts;
    QTest::newRow("legacy whole part") << L << "س^2\\5" << 1u << true << pans << counts;
    QTest::newRow("standard whole part") << S << "س^2\\5" << 1u << true << pans << counts;
    QTest::newRow("legacy division by x") << L << "1\\س" << 1u << false << pans << counts;
    QTest::newRow("standard poles") << S << "ظـا(س)" << 1u << false << pans << counts;
    // The first version's logarithm of 0 is OriginY - AreaHeight: a vertical move evaluates
    // again.
    QTest::newRow("legacy logarithm")
        << L << "لـغ(س)" << 1u << false << pans << QList<int>{401, 3, 7, 401, 401, 401, 401};
    QTest::newRow("standard logarithm") << S << "لـغ(س)" << 1u << false << pans << counts;
}

void TestTracer::keptValuesPaintWhatAFreshTracePaints() {
    QFETCH(bool, legacy);
    const auto arithmetic = legacy ? formula::Arithmetic::Legacy : formula::Arithmetic::Standard;
    QFETCH(QString, typed);
    QFETCH(unsigned, passes);
    QFETCH(bool, integerPart);
    QFETCH(QList<ViewStep>, steps);
    QFETCH(QList<int>, evaluated);
    const std::string coded = test::codedFormula(typed.toUtf8().constData());
    QVERIFY(!coded.empty());

    Trace kept(400, 300, 200, 150, 40, 40);
    kept.options.arithmetic = arithmetic;
    kept.options.IntegerPartOnly = integerPart;
    plotting::ColumnValues values;
    for (qsizetype i = 0; i <= steps.size(); ++i) {
        if (i > 0) {
            const ViewStep& step = steps[i - 1];
            kept.scene.frame.OriginX += step.dx;
            kept.scene.frame.OriginY += step.dy;
            if (step.unitX != 0) {
                kept.Countx.setValue(step.unitX);
                kept.CountY.setValue(step.unitX);
            }
        }
        const plotting::GraphFrame& frame = kept.scene.frame;
        kept.scene.clear();
        kept.tracer.DrawFunction(coded, passes, &values);
        QCOMPARE(values.evaluated(), evaluated[i]);

        Trace fresh(400, 300, frame.OriginX, frame.OriginY, kept.Countx.value(),
                    kept.CountY.value());
        fresh.options.arithmetic = arithmetic;
        fresh.options.IntegerPartOnly = integerPart;
        fresh.tracer.DrawFunction(coded, passes);
        QCOMPARE(kept.tracer.samples(), fresh.tracer.samples());
        QCOMPARE(kept.scene.windowImage, fresh.scene.windowImage);
        QCOMPARE(kept.scene.pictureImage, fresh.scene.pictureImage);
    }
    // Kept values report nothing; the fresh traces showed their boxes as always.
    QVERIFY(kept.reporter.boxes.empty());
}

QTEST_MAIN(TestTracer)
#include "tst_tracer.moc"
