// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formula/reporter.h"
#include "plotting/curve.h"
#include "plotting/curve_sampler.h"
#include "plotting/formula_history.h"
#include "plotting/frame.h"
#include "plotting/frame_lines.h"
#include "plotting/frame_mouse.h"
#include "plotting/surfaces.h"
#include "plotting/trace_controls.h"
#include "plotting/tracer.h"
#include "plotting/unit_boxes.h"
#include "toolkit/canvas.h"
#include "toolkit/spin_model.h"

namespace plotting {

// What the drawing session asks of the window that shows it. The session holds no widget;
// each of these is the window's translation of a change into its widgets.
class SessionHost : public TraceHost {
public:
    // The stop button "وقف الرسم" is shown while a draw command runs.
    virtual void showStopButton(bool shown) = 0;
    // The y-unit box is shown (and enabled) only while the units may differ.
    virtual void showCountY(bool shown) = 0;
    virtual void setCursor(FrameCursor cursor) = 0;
    // The formula a draw command is about to check, as typed and corrected (code page 1256).
    virtual void showFormula(const std::string& formulaText) = 0;
    // The history changed: the list's items (code page 1256), of which the list shows those
    // outside `change` already, and after a draw the edit line's text as the history keeps it.
    // A draw of a formula the history holds changes no item.
    virtual void showHistory(const std::vector<std::string>& items, const ItemsChange& change,
                             const std::optional<std::string>& editLine) = 0;
    // From true to false, a trace handles input between its columns (handleInput): the window
    // keeps every control that would start another command or change the frame disabled.
    virtual void holdControls(bool held) = 0;
    // Part of the window image was painted; an empty rectangle stands for all of it.
    virtual void areaPainted(const QRect& rect) = 0;
    // What the scene shows changed (the view, the curves, the colours, the background): the
    // picture is painted afresh. `moving` says the view is being moved (a drag, the wheel),
    // when thick lines may be stroked plainly until it rests.
    virtual void sceneChanged(bool moving) { (void)moving; }
    // A new curve of the scene is revealed from left to right: it is shown up to this column.
    virtual void curveRevealed(std::size_t curve, int column) {
        (void)curve;
        (void)column;
    }
};

// Something a command found that the user must be told of. The session never shows a box
// itself: a box has an event loop of its own, in which the window's events (a resize, a
// click) would be handled in the middle of the command. The window shows the findings once
// the command has returned, one after another, in the order they were found.
struct Finding {
    // An error box of the formula engine, in code page 1256 ("خطأ: " and the message).
    std::string formulaBox;
    // Or else a text ready to show: a file error (the history could not be read or written),
    // or a draw refused because the list of curves is full.
    QString fileError;

    friend bool operator==(const Finding&, const Finding&) = default;
};

// The most curves drawn one over another: a lesson keeps each of them, and a file holding
// more would be refused when it is opened.
inline constexpr std::size_t kMaximumCurves = 100;
// The box of a draw refused because the list holds kMaximumCurves already.
QString curvesFullText();

// What a draw command did.
struct DrawReport {
    // The formula passed the check and was traced.
    bool drawn = false;
    // The findings, in order (also when the formula was refused).
    std::vector<Finding> findings;
    // After a trace: why the curve has gaps, or empty.
    QString note;
};

// What the drawing area shows.
enum class AreaPicture {
    // The title picture, until the first draw command (or an opened picture or lesson).
    Start,
    // The first version's picture, traced column by column on the two surfaces with its
    // inverting frame: while at least one curve is visible and every visible curve was
    // worked out by the first version's arithmetic, and while no curve is visible and the
    // next one will be.
    FirstVersion,
    // Otherwise the scene: the background, grid, axes, numbers, curves and legend, painted
    // afresh from the curves for every change (see sceneChanged).
    Scene,
};

// The drawing area and everything drawn on it: the graph frame, the tracing options, the
// two surfaces, the unit boxes' values, the curves drawn, the tracer, the frame's mouse logic
// and the formula history. It is the only writer of all of these; the window turns its
// widgets' events into the commands below and the session's host calls into its widgets.
//
// One command at a time: while a draw command traces, the host handles input between the
// columns, and a command arriving then is refused, except those that end or reshape the
// trace (stop, resize, the mouse release), which are taken in at once or after the command.
class DrawingSession {
public:
    // `startPicture` is what the area shows until the first clearing draw (the title
    // picture); it has no frame on it.
    DrawingSession(SessionHost& host, const QImage& startPicture);
    ~DrawingSession();
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

    const GraphFrame& frame() const { return frame_; }
    const TraceOptions& options() const { return options_; }
    // The models of the unit boxes Countx and CountY and of the speed box DelayTimer.
    toolkit::SpinModel& unitXBox() { return Countx_; }
    toolkit::SpinModel& unitYBox() { return CountY_; }
    toolkit::SpinModel& speedBox() { return DelayTimer_; }
    // The picture that is saved and printed, and the window image shown over it.
    const QImage& picture() const { return picture_; }
    const QImage& windowImage() const { return windowImage_; }
    const std::vector<Curve>& curves() const { return curves_; }
    // The coded formula of the last check.
    const std::string& codedFormula() const { return codedFormula_; }
    const FormulaHistory& history() const { return history_; }
    const FrameMouse& mouse() const { return mouse_; }
    // Whether the frame is painted on the picture.
    bool framed() const { return painted_.shown(); }
    // Whether a command is running (a trace handling input between its columns).
    bool running() const { return running_; }
    // What the drawing area shows now.
    AreaPicture areaPicture() const;
    // Whether the view may change now: between commands, and while a new curve of the scene
    // is being revealed (a change of the view completes the reveal at once).
    bool takesViewChanges() const { return !running_ || revealing_.has_value(); }
    // The curve of the scene being revealed, and the last column shown of it.
    struct Reveal {
        std::size_t curve = 0;
        int column = -1;
    };
    const std::optional<Reveal>& revealing() const { return revealing_; }

    // A curve's lines at the present frame, for the scene; null for a hidden curve. They are
    // sampled for a screen of `density` device pixels a pixel (setScreenDensity) and kept
    // until the frame or the curve changes; after a pan only what came into view is worked
    // out again.
    std::shared_ptr<const SampledCurve> sampled(std::size_t index) const;
    void setScreenDensity(double density);
    double screenDensity() const { return density_; }

    // The curve the trace point follows and whose special points are marked: the one chosen
    // in the legend, else the last drawn; none while the list is empty.
    std::optional<std::size_t> chosenCurve() const;
    void chooseCurve(std::optional<std::size_t> index);

    // ---- Commands ----

    // Puts the frame back as the program starts: the area of the given size, the origin in
    // its middle, equal units of the unit boxes' values, the fastest speed and the chosen
    // arithmetic. Paints nothing.
    void start(QSize area, formula::Arithmetic arithmetic);

    // Draws a typed formula (code page 1256, as the edit line holds it). With `clear` the
    // area is cleared with the background colour first and the curve becomes the only one of
    // the list; without, the curve is added to the list. The formula is corrected, shown to
    // the host, checked; a formula that passes goes into the history and is traced. A draw
    // without `clear` while the list holds kMaximumCurves does nothing but report so.
    DrawReport draw(const std::string& typed, bool clear);
    // The findings a draw command that ended with an error had collected.
    std::vector<Finding> takeFindings();

    // The drawing area has a new size. Redraws the background and every curve of the list for
    // it at once (no pause, no input handled, no finding kept), unless `redraw` is false.
    // While a trace runs, the trace is stopped and the redraw made once the command ends.
    void resizeArea(QSize area, bool redraw);
    // The window image follows the view showing it: what it shows stays at the top left;
    // where it grows it shows the picture, and `background` beyond the picture.
    void fitWindowImage(QSize view, const QColor& background);

    // The colour grid chose new colours: they are shown in the sample at the top left and
    // used from the next clearing draw on.
    void chooseColors(const QColor& line, const QColor& back);
    // "إعادة المحاور": the origin back in the middle and both units back to 40.
    void resetAxes();
    // A picture was opened: it is the new background, with the frame painted on it; the curves
    // drawn before go with the old one.
    void openPicture(const QImage& picture);
    // Runs write(picture) with the frame taken off the picture (and put back afterwards,
    // however write ends), for saving the curves and the background alone.
    template <typename Write>
    void withoutFrame(Write&& write) {
        struct FrameBack {
            PaintedFrame& painted;
            bool was;
            ~FrameBack() {
                if (was) painted.show();
            }
        } back{painted_, painted_.shown()};
        painted_.hide();
        write(static_cast<const QImage&>(picture_));
    }
    // The arithmetic of the next curves. Curves drawn keep their own; an area with no curve
    // shown takes the picture of the new arithmetic.
    void setArithmetic(formula::Arithmetic arithmetic);

    // The history as the file holds it, shown to the host (at start, so that the list is not
    // empty until the first draw). Returns the findings: a file that cannot be read.
    std::vector<Finding> loadHistory();
    // Removes an item of the history (code page 1256) and writes the file; the host is shown
    // the items left. Returns the findings.
    std::vector<Finding> removeFromHistory(const std::string& item);

    // The tracing controls and the unit boxes.
    TraceControls& traceControls() { return traceControls_; }
    UnitBoxes& unitBoxes() { return unitBoxes_; }
    // Stops a running trace at its next column (the window is closing, say).
    void stop() { options_.StopRequested = true; }

    // The mouse on the drawing area, in its pixels.
    void mousePressed(int x, int y) { mouse_.pressed(x, y); }
    void mouseMoved(int x, int y);
    void mouseReleased();

    // ---- The view and the list of curves ----

    // Zooms by factorX and factorY around the pixel `at` (the plane's point under it stays
    // there), within the unit boxes' limits. Both factors apply while the units are equal.
    void zoom(QPoint at, double factorX, double factorY);
    // The width of the next curves' lines, 1 to 3 pixels.
    void setLineWidth(int width) { options_.lineWidth = std::clamp(width, 1, 3); }
    // A curve of the list shown or hidden, removed, or given another colour: the area is
    // drawn again with the list as it is then.
    void setCurveVisible(std::size_t index, bool visible);
    void removeCurve(std::size_t index);
    void setCurveColor(std::size_t index, const QColor& color);

private:
    // Collects the engine's boxes (or drops them, during a redraw).
    class FindingsReporter : public formula::ErrorReporter {
    public:
        void showErrorBox(const std::string& text) override {
            if (!discarding) findings.push_back({text, {}});
        }
        std::vector<Finding> findings;
        bool discarding = false;
    };
    // The tracer's host: the window's, except that a redraw handles no input.
    class Pacing : public TraceHost {
    public:
        explicit Pacing(SessionHost& host) : host_(host) {}
        void pause(std::chrono::microseconds duration) override { host_.pause(duration); }
        void handleInput() override {
            if (handlesInput) host_.handleInput();
        }
        std::chrono::steady_clock::time_point now() override { return host_.now(); }
        bool takesInput() override { return handlesInput; }
        bool handlesInput = true;

    private:
        SessionHost& host_;
    };

    // The origin and units the curves were last traced at.
    struct View {
        int OriginX, OriginY, UnitX, UnitY;
        friend bool operator==(const View&, const View&) = default;
    };
    View view() const { return {frame_.OriginX, frame_.OriginY, frame_.UnitX, frame_.UnitY}; }
    // The origin or a unit may have changed: the scene follows it at once; the first
    // version's picture moves its frame alone. `moving`: the view is being moved on.
    void viewChanged(bool moving = false);
    // Tells the host to show the scene afresh.
    void showScene(bool moving);
    // The list of curves, a curve's colour or visibility, or the background changed: the
    // area shows it afresh, as the first version's picture or as the scene.
    void curvesChanged();
    // Reveals the last curve of the list in the scene at the speed box's pace.
    void revealLastCurve(DrawReport& report);
    // The first version's trace of the last curve of the list on the surfaces.
    void traceLastCurve(DrawReport& report);
    bool firstVersionPicture() const;
    void drawChecked(const std::string& typed, bool clear, DrawReport& report);
    void mergeIntoHistory(const std::string& typed);
    // Shows the host how the history changed since it was last shown.
    void showHistoryChange(const std::optional<std::string>& editLine);
    // Draws the first version's picture afresh on the surfaces: the background, the frame and
    // the first `count` curves of the list that are visible.
    void redrawSurfaces(std::size_t count);
    void paintedWhole() { host_.areaPainted(QRect()); }
    void showPictureAfresh();

    SessionHost& host_;
    GraphFrame frame_;
    TraceOptions options_;
    toolkit::SpinModel Countx_;
    toolkit::SpinModel CountY_;
    toolkit::SpinModel DelayTimer_;

    QImage picture_;
    QImage windowImage_;
    QSize viewSize_;
    QColor viewBackground_;
    toolkit::Canvas windowCanvas_;
    toolkit::Canvas pictureCanvas_;
    Surfaces surfaces_;
    PaintedFrame painted_;

    FindingsReporter reporter_;
    Pacing pacing_;
    UnitBoxes unitBoxes_;
    TraceControls traceControls_;
    CurveTracer tracer_;
    // The prepared formulas and column values of the curves last redrawn.
    std::vector<std::unique_ptr<ColumnValues>> columnValues_;
    FrameMouse mouse_;
    FormulaHistory history_;
    std::string codedFormula_;

    // What the drawing area shows, to be shown again at another size: a background (the
    // picture opened, or the start picture, or else a fill of backgroundColor_), and on it the
    // curves drawn since.
    std::vector<Curve> curves_;
    std::optional<QImage> backgroundPicture_;
    QColor backgroundColor_;

    // A command that makes several changes of the view at once (a zoom, a reset) shows the
    // scene once, at its end.
    bool changingView_ = false;
    // The view the scene was last shown at.
    View shownView_{};
    // The surfaces hold the first version's picture of the present curves and frame; a scene
    // shown since may have left them behind.
    bool surfacesCurrent_ = true;
    // The title picture is shown until the first draw command, opened picture or lesson.
    bool started_ = false;

    // The reveal of a new curve of the scene; a change of the view ends it at once.
    std::optional<Reveal> revealing_;
    bool finishReveal_ = false;

    // One sampler per curve of the list, and the lines last sampled, with the view they were
    // sampled at.
    struct SampledLines {
        std::optional<CurveSampler> sampler;
        std::shared_ptr<const SampledCurve> lines;
        SampleView view;
    };
    mutable std::vector<SampledLines> sampled_;
    double density_ = 1.0;
    std::optional<std::size_t> chosenCurve_;

    bool running_ = false;
    // The area was resized while a draw command ran: redraw once it has ended.
    bool redrawAfterCommand_ = false;

    // ---- Lessons (session_lesson.cpp) ----
public:
    // A lesson was opened: the origin, the units (even past the unit boxes' present maximum)
    // and equal units of `frame`, its two colours, the options, the background (a picture, or
    // else a fill of the background colour) and the list of curves replace the present ones,
    // and the area is drawn afresh with the frame on it. The area keeps its size. Of the
    // curves, the first kMaximumCurves are kept; the caller tells the user of any left out.
    void openLesson(const GraphFrame& frame, const TraceOptions& options,
                    std::vector<Curve> curves, std::optional<QImage> background);
    // The picture opened as the background, if any: none after a clearing draw, the start
    // picture before the first one.
    const std::optional<QImage>& backgroundPicture() const { return backgroundPicture_; }
    // The colour the area was last cleared with (or the chosen background, in the scene).
    const QColor& backgroundColor() const { return backgroundColor_; }
};

}  // namespace plotting
