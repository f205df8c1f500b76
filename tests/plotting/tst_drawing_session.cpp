// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing session without a window: its host is a recorder, its findings come back from
// the commands, and its pictures (the first version's surfaces, or its scene as the scene
// renderer paints it) are compared with pictures of other sessions.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>

#include "formula/notation.h"
#include "plotting/drawing_session.h"
#include "plotting/view_zoom.h"
#include "scene.h"
#include "scene/renderer.h"
#include "scene/screen_scene.h"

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
    void sceneChanged(bool moving) override { scenes.push_back(moving); }
    void curveRevealed(std::size_t curve, int column) override {
        revealed.push_back({int(curve), column});
    }

    int inputs = 0;
    // Each time the scene was to be shown afresh, whether the view was moving.
    std::vector<bool> scenes;
    // The curve and column of each step of a reveal.
    std::vector<QPoint> revealed;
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
    explicit Session(QSize area = kArea,
                     formula::Arithmetic arithmetic = formula::Arithmetic::Standard)
        : session(host, startPicture()) {
        session.start(area, arithmetic);
        session.fitWindowImage(area, Qt::white);
    }
    DrawReport draw(const char* typed, bool clear = true) { return session.draw(cp(typed), clear); }
    // The scene as the renderer paints it, at the area's size.
    QImage sceneImage(bool legend = true) const {
        scene::SceneOptions options;
        options.legend = legend;
        const scene::Scene shown = scene::sceneOf(session, options);
        QImage image(session.frame().AreaWidth, session.frame().AreaHeight, QImage::Format_RGB32);
        image.fill(shown.frame.BackColor);
        QPainter painter(&image);
        scene::paintScene(painter, shown);
        return image;
    }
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
    void revealShowsTheCurveColumnByColumn();
    void stopEndsTheTrace();
    void colorsKeepTheCurves_data();
    void colorsKeepTheCurves();
    void savedPictureHasNoFrame_data();
    void savedPictureHasNoFrame();
    void curvesFollowADragLikeAFreshDraw();
    void curvesFollowAZoomLikeAFreshDraw();
    void firstVersionPictureMovesTheFrameAlone();
    void whichPictureTheAreaShows_data();
    void whichPictureTheAreaShows();
    void firstVersionBoxesInTheScene();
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
    const QImage one = s.sceneImage();
    s.draw("-س", false);
    QCOMPARE(s.session.curves().size(), std::size_t(2));
    QVERIFY(s.sceneImage() != one);

    Session other;
    other.draw("-س");
    s.draw("-س", true);
    QCOMPARE(s.session.curves().size(), std::size_t(1));
    QCOMPARE(s.sceneImage(), other.sceneImage());
}

// A resize shows the list of curves for the new size at once: no input is handled and no
// box is kept, and the edit line plays no part. A curve of the first version's arithmetic
// keeps its own values in the scene.
void TestDrawingSession::resizeRedrawsTheListAtOnce() {
    Session s;
    s.session.setArithmetic(formula::Arithmetic::Legacy);
    s.draw("1\\س");  // a zero divisor: one box when drawn
    s.session.setArithmetic(formula::Arithmetic::Standard);
    s.draw("س^2", false);
    QCOMPARE(s.session.areaPicture(), plotting::AreaPicture::Scene);
    const int inputs = s.host.inputs;
    const std::size_t scenes = s.host.scenes.size();
    s.session.resizeArea(kSmaller, true);
    QCOMPARE(s.host.inputs, inputs);
    QCOMPARE(s.host.scenes.size(), scenes + 1);
    QVERIFY(s.session.takeFindings().empty());
    QCOMPARE(s.session.options().arithmetic, formula::Arithmetic::Standard);

    // The same curves drawn at the new size, by a session that was never larger.
    Session expected;
    expected.session.resizeArea(kSmaller, false);
    expected.session.setArithmetic(formula::Arithmetic::Legacy);
    expected.draw("1\\س");
    expected.session.setArithmetic(formula::Arithmetic::Standard);
    expected.draw("س^2", false);
    QCOMPARE(s.sceneImage(), expected.sceneImage());
}

// The first version's tracer handles input between its columns: resizes that arrive then
// stop it, and once the command has ended the area is redrawn once, for the last size,
// without handling input.
void TestDrawingSession::resizeDuringATraceRedrawsOnceAfterIt() {
    Session s(kArea, formula::Arithmetic::Legacy);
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

    Session expected(kArea, formula::Arithmetic::Legacy);
    expected.session.resizeArea(kSmaller, false);
    expected.draw("جـا(س)");
    QCOMPARE(s.pictureArea(), expected.pictureArea());
}

// While the first version's tracer handles input, a second draw, the colours, the axes
// reset, an opened picture and a drag are refused: the trace keeps its frame and surfaces.
void TestDrawingSession::commandsArrivingDuringATraceAreRefused() {
    Session s(kArea, formula::Arithmetic::Legacy);
    bool tried = false;
    DrawReport second;
    s.host.onInput = [&] {
        if (tried) return;
        tried = true;
        QVERIFY(s.session.running());
        QVERIFY(!s.session.takesViewChanges());
        second = s.draw("س");
        s.session.chooseColors(Qt::red, Qt::black);
        s.session.mouseMoved(s.session.frame().OriginX, s.session.frame().OriginY);
        s.session.mousePressed(s.session.frame().OriginX, s.session.frame().OriginY);
        s.session.mouseMoved(10, 10);
        s.session.mouseReleased();
        s.session.resetAxes();
        s.session.zoom(QPoint(10, 10), plotting::kZoomStep, plotting::kZoomStep);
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
    QCOMPARE(s.session.frame().UnitX, 40);
    QCOMPARE(s.session.frame().LineColor, QColor(255, 255, 0));

    Session expected(kArea, formula::Arithmetic::Legacy);
    expected.session.mousePressed(200, 150);
    expected.session.mouseMoved(120, 100);
    expected.session.mouseReleased();
    expected.draw("جتا(س)");
    QCOMPARE(s.pictureArea(), expected.pictureArea());
}

// Below the fastest speed a new curve of the scene is revealed column by column, handling
// input between the columns: the scene is shown without it first, then each column, then
// the whole scene. Commands that would start another trace or change the curves are
// refused meanwhile; a change of the view completes the reveal at once.
void TestDrawingSession::revealShowsTheCurveColumnByColumn() {
    Session s;
    s.draw("س");
    s.session.speedBox().setValue(190);
    s.host.scenes.clear();
    DrawReport second;
    s.host.onInput = [&] {
        if (s.host.inputs != 5) return;
        QVERIFY(s.session.running());
        QVERIFY(s.session.takesViewChanges());
        QCOMPARE(s.session.revealing()->curve, std::size_t(1));
        second = s.draw("س+1", false);
        s.session.chooseColors(Qt::red, Qt::black);
        s.session.openPicture(QImage(50, 50, QImage::Format_RGB32));
    };
    QVERIFY(s.draw("جتا(س)", false).drawn);
    QVERIFY(!second.drawn);
    QCOMPARE(s.session.curves().size(), std::size_t(2));
    QCOMPARE(s.session.frame().LineColor, QColor(255, 255, 0));
    QCOMPARE(s.host.revealed.size(), std::size_t(kArea.width() + 1));
    for (int x = 0; x <= kArea.width(); ++x) QCOMPARE(s.host.revealed[x], QPoint(1, x));
    QCOMPARE(s.host.inputs, kArea.width() + 1);
    QCOMPARE(s.host.scenes, (std::vector<bool>{false, false}));
    QVERIFY(!s.session.revealing());

    // A wheel turn during the reveal: the reveal ends there, and the scene shows the whole
    // curve at the new view, as a fresh draw there does.
    Session zoomed;
    zoomed.session.speedBox().setValue(190);
    zoomed.host.onInput = [&] {
        if (zoomed.host.inputs == 7)
            zoomed.session.zoom(QPoint(150, 100), plotting::kZoomStep, plotting::kZoomStep);
    };
    QVERIFY(zoomed.draw("س^2").drawn);
    QCOMPARE(zoomed.host.inputs, 7);
    QCOMPARE(zoomed.host.scenes.back(), false);
    QCOMPARE(zoomed.session.frame().UnitX, 50);

    Session fresh;
    fresh.session.zoom(QPoint(150, 100), plotting::kZoomStep, plotting::kZoomStep);
    fresh.draw("س^2");
    QCOMPARE(zoomed.sceneImage(), fresh.sceneImage());

    // So does a resize: the curve whole, at the new size.
    Session resized;
    resized.session.speedBox().setValue(190);
    resized.host.onInput = [&] {
        if (resized.host.inputs == 9) resized.session.resizeArea(kSmaller, true);
    };
    QVERIFY(resized.draw("س^2").drawn);
    QCOMPARE(resized.host.inputs, 9);
    QCOMPARE(resized.host.scenes.back(), false);
    Session smaller;
    smaller.session.resizeArea(kSmaller, false);
    smaller.draw("س^2");
    QCOMPARE(resized.session.frame().AreaWidth, kSmaller.width());
    QCOMPARE(resized.sceneImage(), smaller.sceneImage());
}

// The stop button's click ends the reveal at its next column; the part shown stays until
// the next change of the picture, which shows the curve whole. The button is hidden and
// the command ends as usual.
void TestDrawingSession::stopEndsTheTrace() {
    Session s;
    s.session.speedBox().setValue(100);
    s.host.onInput = [&] {
        if (s.host.inputs == 10) s.session.traceControls().stopClicked();
    };
    s.session.traceControls().drawPressed();
    const DrawReport report = s.draw("س");
    QVERIFY(report.drawn);
    QCOMPARE(s.host.inputs, 10);
    QCOMPARE(s.host.revealed.size(), std::size_t(10));
    // Shown without the curve when the reveal began, and not shown whole since.
    QCOMPARE(s.host.scenes, std::vector<bool>{false});
    QVERIFY(s.session.options().StopRequested);
    QCOMPARE(s.host.stopButton, (std::vector<bool>{true, true, false, false}));
    QVERIFY(!s.session.running());
    QCOMPARE(s.session.curves().size(), std::size_t(1));
    s.session.resizeArea(kArea, true);
    QCOMPARE(s.host.scenes, (std::vector<bool>{false, false}));
}

void TestDrawingSession::colorsKeepTheCurves_data() {
    QTest::addColumn<bool>("firstVersion");
    QTest::newRow("scene") << false;
    QTest::newRow("first version's picture") << true;
}

// In the scene a colour chosen in the grid is the next curve's, and a background goes under
// every curve at once; no curve is lost. The first version's picture shows the choice in
// its sample at the top left and takes it at the next clearing draw, as it always did.
void TestDrawingSession::colorsKeepTheCurves() {
    QFETCH(bool, firstVersion);
    const formula::Arithmetic arithmetic =
        firstVersion ? formula::Arithmetic::Legacy : formula::Arithmetic::Standard;
    Session s(kArea, arithmetic);
    s.draw("س");
    s.draw("-س", false);
    const QImage before = firstVersion ? s.pictureArea() : s.sceneImage();
    s.session.chooseColors(Qt::red, Qt::white);
    QCOMPARE(s.session.curves().size(), std::size_t(2));
    QCOMPARE(s.session.curves()[0].line, QColor(255, 255, 0));
    QCOMPARE(s.session.curves()[1].line, QColor(255, 255, 0));
    s.draw("2*س", false);
    QCOMPARE(s.session.curves().back().line, QColor(Qt::red));
    if (firstVersion) {
        // The sample, and the curves under it as they were.
        QCOMPARE(QColor(s.session.picture().pixel(50, 20)), QColor(Qt::white));
        QCOMPARE(QColor(s.session.picture().pixel(50, 1)), QColor(Qt::red));
        const plotting::GraphFrame& frame = s.session.frame();
        QCOMPARE(s.session.picture().pixel(frame.OriginX + 80, frame.OriginY + 80),
                 before.pixel(frame.OriginX + 80, frame.OriginY + 80));
        return;
    }
    QVERIFY(s.host.scenes.size() >= 3);
    // The same as three curves drawn in these colours on a white area from the start.
    Session white;
    white.session.chooseColors(QColor(255, 255, 0), Qt::white);
    white.draw("س");
    white.draw("-س", false);
    white.session.chooseColors(Qt::red, Qt::white);
    white.draw("2*س", false);
    QCOMPARE(s.sceneImage(), white.sceneImage());
    QVERIFY(s.sceneImage() != before);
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

// The first version's picture is saved without its frame: whatever painted the frame, and
// however often, a saved picture holds no trace of it.
void TestDrawingSession::savedPictureHasNoFrame() {
    using Step = std::function<void(Session&)>;
    QFETCH(Step, before);
    QFETCH(Step, expected);
    Session s(kArea, formula::Arithmetic::Legacy);
    before(s);
    const QImage shown = s.session.picture().copy();
    Session reference(kArea, formula::Arithmetic::Legacy);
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

// The scene follows a drag of the origin at every move (moving, so that thick lines may be
// stroked plainly), and rests at the release; it then shows exactly what a fresh draw at
// the new frame shows.
void TestDrawingSession::curvesFollowADragLikeAFreshDraw() {
    const std::vector<const char*> formulas{"س^2", "جـا(س)", "1\\س"};
    Session s;
    drawAll(s, formulas);
    const QImage before = s.sceneImage();
    s.host.scenes.clear();
    const plotting::GraphFrame& frame = s.session.frame();
    s.session.mousePressed(frame.OriginX, frame.OriginY);
    s.session.mouseMoved(150, 100);
    s.session.mouseMoved(150, 100);  // no change of the view: nothing to show
    s.session.mouseMoved(130, 90);
    QCOMPARE(s.host.scenes, (std::vector<bool>{true, true}));
    QCOMPARE(frame.OriginX, 130);
    QVERIFY(s.sceneImage() != before);
    s.session.mouseMoved(120, 80);
    s.session.mouseReleased();
    QCOMPARE(s.host.scenes, (std::vector<bool>{true, true, true, false}));

    Session fresh;
    fresh.session.mousePressed(fresh.session.frame().OriginX, fresh.session.frame().OriginY);
    fresh.session.mouseMoved(120, 80);
    fresh.session.mouseReleased();
    drawAll(fresh, formulas);
    QCOMPARE(s.sceneImage(), fresh.sceneImage());
}

// A zoom moves both units and the origin in one command: the scene is shown once, at the new
// frame, as a fresh draw there shows it.
void TestDrawingSession::curvesFollowAZoomLikeAFreshDraw() {
    const std::vector<const char*> formulas{"س^3-س", "|||(س)-1"};
    Session s;
    drawAll(s, formulas);
    s.host.scenes.clear();
    s.session.zoom(QPoint(260, 120), plotting::kZoomStep, plotting::kZoomStep);
    const plotting::GraphFrame zoomed = s.session.frame();
    QCOMPARE(zoomed.UnitX, 50);
    QCOMPARE(zoomed.UnitY, 50);
    QCOMPARE(s.host.scenes, std::vector<bool>{true});

    Session fresh;
    fresh.session.unitXBox().setValue(50);
    fresh.session.mousePressed(fresh.session.frame().OriginX, fresh.session.frame().OriginY);
    fresh.session.mouseMoved(zoomed.OriginX, zoomed.OriginY);
    fresh.session.mouseReleased();
    QCOMPARE(fresh.session.frame().OriginX, zoomed.OriginX);
    drawAll(fresh, formulas);
    QCOMPARE(s.sceneImage(), fresh.sceneImage());
}

// The first version's picture keeps its own way: a drag or a zoom moves the frame alone and
// the curves stay where they were drawn.
void TestDrawingSession::firstVersionPictureMovesTheFrameAlone() {
    Session s(kArea, formula::Arithmetic::Legacy);
    drawAll(s, {"س^2"});
    QCOMPARE(s.session.areaPicture(), plotting::AreaPicture::FirstVersion);
    const QImage saved = s.savedPicture();
    s.session.zoom(QPoint(100, 100), plotting::kZoomStep, plotting::kZoomStep);
    const plotting::GraphFrame& frame = s.session.frame();
    s.session.mousePressed(frame.OriginX, frame.OriginY);
    s.session.mouseMoved(90, 200);
    s.session.mouseReleased();
    QVERIFY(s.host.scenes.empty());
    QCOMPARE(s.savedPicture(), saved);
}

void TestDrawingSession::whichPictureTheAreaShows_data() {
    // Each curve drawn without clearing: "s" standard, "l" first version; "h" hides the
    // first curve of the list, "r" removes it; "S" chooses the standard arithmetic for the
    // next curve without drawing.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("picture");  // plotting::AreaPicture
    const int start = int(plotting::AreaPicture::Start);
    const int first = int(plotting::AreaPicture::FirstVersion);
    const int scene = int(plotting::AreaPicture::Scene);
    QTest::newRow("before any draw") << "" << start;
    QTest::newRow("first version's curves") << "ll" << first;
    QTest::newRow("a standard curve among them") << "lls" << scene;
    QTest::newRow("the standard curve hidden") << "slh" << first;
    QTest::newRow("the standard curve removed") << "slr" << first;
    // With no curve shown, the picture is the one of the next curve's arithmetic.
    QTest::newRow("every curve hidden, the first version's next") << "lh" << first;
    QTest::newRow("every curve hidden, the standard arithmetic's next") << "lhS" << scene;
    QTest::newRow("standard curves") << "ss" << scene;
}

// The first version's picture is shown only while at least one curve is visible and every
// visible curve is a first-version curve; with no curve the scene draws the empty frame.
void TestDrawingSession::whichPictureTheAreaShows() {
    QFETCH(QString, steps);
    QFETCH(int, picture);
    Session s;
    for (const QChar step : steps) {
        if (step == u's' || step == u'l') {
            s.session.setArithmetic(step == u'l' ? formula::Arithmetic::Legacy
                                                 : formula::Arithmetic::Standard);
            QVERIFY(s.draw("س^2", false).drawn);
        } else if (step == u'h') {
            s.session.setCurveVisible(0, false);
        } else if (step == u'r') {
            s.session.removeCurve(0);
        } else {
            s.session.setArithmetic(formula::Arithmetic::Standard);
        }
    }
    QCOMPARE(int(s.session.areaPicture()), picture);
    if (picture != int(plotting::AreaPicture::FirstVersion)) return;
    // Back to the first version's picture: its surfaces show its curves shown, at the
    // present frame.
    Session expected(kArea, formula::Arithmetic::Legacy);
    for (const plotting::Curve& curve : s.session.curves()) {
        if (curve.visible) expected.draw("س^2", false);
    }
    QCOMPARE(s.pictureArea(), expected.pictureArea());
}

// A curve of the first version's arithmetic drawn into the scene shows its boxes as its
// tracer would: one for each division by zero it meets.
void TestDrawingSession::firstVersionBoxesInTheScene() {
    Session traced(kArea, formula::Arithmetic::Legacy);
    const DrawReport alone = traced.draw("1\\س");
    QCOMPARE(traced.session.areaPicture(), plotting::AreaPicture::FirstVersion);
    QVERIFY(!alone.findings.empty());

    Session s;
    s.draw("س^2");
    s.session.setArithmetic(formula::Arithmetic::Legacy);
    const DrawReport report = s.draw("1\\س", false);
    QVERIFY(report.drawn);
    QCOMPARE(s.session.areaPicture(), plotting::AreaPicture::Scene);
    QCOMPARE(report.findings, alone.findings);
}

// Hiding, removing and recolouring a curve of the list shows the scene again as the list
// then is; a hidden curve stays in the list.
void TestDrawingSession::hiddenRemovedAndRecolouredCurves() {
    Session s;
    drawAll(s, {"س", "س^2", "جتا(س)"});
    s.session.setCurveVisible(1, false);
    QCOMPARE(s.session.curves().size(), std::size_t{3});
    Session two;
    drawAll(two, {"س", "جتا(س)"});
    // The legend still lists the hidden curve, greyed.
    QCOMPARE(s.sceneImage(false), two.sceneImage(false));
    QVERIFY(s.sceneImage() != two.sceneImage());

    s.session.removeCurve(1);
    QCOMPARE(s.session.curves().size(), std::size_t{2});
    QCOMPARE(s.sceneImage(), two.sceneImage());

    s.session.setCurveColor(0, Qt::red);
    QCOMPARE(s.session.curves()[0].line, QColor(Qt::red));
    Session red;
    red.session.chooseColors(Qt::red, red.session.frame().BackColor);
    red.draw("س");
    red.session.chooseColors(QColor(255, 255, 0), red.session.frame().BackColor);
    red.draw("جتا(س)", false);
    QCOMPARE(s.sceneImage(), red.sceneImage());
}

// A curve drawn 3 pixels wide covers the rows above and below its line; the axes stay one
// pixel wide.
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
    // Away from the axes' ticks and numbers, between two grid lines.
    const int x = frame.OriginX + frame.UnitX / 2 + 3 * frame.UnitX;
    const QImage thinImage = thin.sceneImage();
    const QImage thickImage = thick.sceneImage();
    for (int dy : {-1, 1}) {
        QCOMPARE(thinImage.pixel(x, row + dy), back);
        QCOMPARE(thickImage.pixel(x, row + dy), line);
    }
    QCOMPARE(thickImage.pixel(x, row), line);
    QCOMPARE(thick.session.curves().front().width, 3);
    // The x axis is one row: the rows beside it keep the background.
    QVERIFY(thickImage.pixel(x, frame.OriginY) != back);
    QCOMPARE(thickImage.pixel(x, frame.OriginY - 2), back);
    QCOMPARE(thickImage.pixel(x, frame.OriginY + 2), back);
    // The redraw of a resize keeps each curve's width.
    thick.session.setLineWidth(1);
    thick.session.resizeArea(kArea, true);
    QCOMPARE(thick.sceneImage().pixel(x, row + 1), line);
}

QTEST_MAIN(TestDrawingSession)
#include "tst_drawing_session.moc"
