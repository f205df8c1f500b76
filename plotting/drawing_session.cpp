// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/drawing_session.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "formula/checker.h"
#include "formula/compiled_formula.h"
#include "formula/notation.h"
#include "plotting/column_values.h"
#include "plotting/drawing_area.h"
#include "plotting/view_zoom.h"

namespace plotting {

namespace {

// Sets a flag for as long as it lives.
struct Raised {
    explicit Raised(bool& flag) : flag(flag) { flag = true; }
    ~Raised() { flag = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;
    bool& flag;
};

QImage oneToOne(const QImage& picture) {
    QImage copy = picture;
    copy.setDevicePixelRatio(1);
    return copy;
}

}  // namespace

QString curvesFullText() {
    return QStringLiteral(
               "لا يُرسم أكثر من %1 منحنى معاً: اختر «مسح» قبل الرسم، أو احذف "
               "منحنى من دليل المنحنيات")
        .arg(kMaximumCurves);
}

DrawingSession::DrawingSession(SessionHost& host, const QImage& startPicture)
    : host_(host),
      Countx_(UnitBoxes::kMinimum, UnitBoxes::kInitialMaximum, UnitBoxes::kStep,
              UnitBoxes::kInitialValue),
      CountY_(UnitBoxes::kMinimum, UnitBoxes::kInitialMaximum, UnitBoxes::kStep,
              UnitBoxes::kInitialValue),
      DelayTimer_(TraceControls::kSpeedMinimum, TraceControls::kSpeedMaximum,
                  TraceControls::kSpeedStep, TraceControls::kSpeedMaximum),
      picture_(oneToOne(startPicture)),
      windowCanvas_(&windowImage_),
      pictureCanvas_(&picture_),
      surfaces_(windowCanvas_, pictureCanvas_),
      painted_(frame_, surfaces_),
      pacing_(host),
      unitBoxes_(painted_, Countx_, CountY_, [this](bool shown) { host_.showCountY(shown); }),
      traceControls_(options_, DelayTimer_, [this](bool shown) { host_.showStopButton(shown); }),
      tracer_(frame_, options_, surfaces_, Countx_, CountY_, reporter_, pacing_),
      mouse_(painted_, Countx_, CountY_, [this](FrameCursor cursor) { host_.setCursor(cursor); }),
      backgroundPicture_(picture_),
      backgroundColor_(frame_.BackColor) {
    windowCanvas_.onPainted = [this](const QRect& rect) {
        if (!rect.isEmpty()) host_.areaPainted(rect);
    };
    unitBoxes_.connect();
    // A change of a unit, from its box, a drag or a zoom, is a change of the view.
    for (toolkit::SpinModel* box : {&Countx_, &CountY_}) {
        box->onChange = [this, moveFrame = std::move(box->onChange)] {
            if (moveFrame) moveFrame();
            viewChanged();
        };
    }
    traceControls_.connect();
    // A trace keeps the frame it started with: no drag while one runs (a drag during the
    // reveal of a curve of the scene ends the reveal).
    mouse_.setBusy([this] { return !takesViewChanges(); });
}

DrawingSession::~DrawingSession() = default;

void DrawingSession::start(QSize area, formula::Arithmetic arithmetic) {
    options_.DrawSpeed = DelayTimer_.maximum();
    frame_.AreaWidth = area.width();
    frame_.AreaHeight = area.height();
    frame_.OriginX = frame_.AreaWidth / 2;
    frame_.OriginY = frame_.AreaHeight / 2;
    frame_.EqualUnits = true;
    frame_.UnitX = Countx_.value();
    frame_.UnitY = CountY_.value();
    options_.ClearBeforeDraw = true;
    options_.DrawCounterpart = false;
    options_.IntegerPartOnly = false;
    options_.arithmetic = arithmetic;
}

// ---- The draw command ----

DrawReport DrawingSession::draw(const std::string& typed, bool clear) {
    DrawReport report;
    if (running_) return report;  // one trace at a time
    if (!clear && curves_.size() >= kMaximumCurves) {
        report.findings.push_back({{}, curvesFullText()});
        return report;
    }
    reporter_.findings.clear();
    {
        const Raised running(running_);
        drawChecked(typed, clear, report);
    }
    if (redrawAfterCommand_) {
        // The area was resized during the trace: one redraw for the last size.
        redrawAfterCommand_ = false;
        curvesChanged();
    }
    report.findings = takeFindings();
    return report;
}

std::vector<Finding> DrawingSession::takeFindings() {
    return std::exchange(reporter_.findings, {});
}

void DrawingSession::drawChecked(const std::string& typed, bool clear, DrawReport& report) {
    // The stop button shows for as long as the command runs, however it ends.
    struct StopButton {
        SessionHost& host;
        explicit StopButton(SessionHost& host) : host(host) { host.showStopButton(true); }
        ~StopButton() { host.showStopButton(false); }
    } stopButton(host_);
    options_.StopRequested = false;
    started_ = true;

    std::string formulaText = typed;
    formula::correct(formulaText);
    if (clear) {
        ClearArea(frame_, surfaces_);
        painted_.assumeShown(true);
        surfacesCurrent_ = true;
        // The area is blank now: the next curve is the only one on it.
        curves_.clear();
        sampled_.clear();
        chosenCurve_.reset();
        backgroundPicture_.reset();
        backgroundColor_ = frame_.BackColor;
    }
    if (!formulaText.empty() && formulaText.back() == formula::ch::Tatweel) formulaText.pop_back();
    host_.showFormula(formulaText);

    formula::FindError(formulaText, codedFormula_, reporter_);
    if (reporter_.FormulaError) {
        // A clearing draw has cleared the area all the same.
        if (clear) showScene(false);
        return;
    }
    mergeIntoHistory(typed);
    Curve curve{codedFormula_, formulaText, frame_.LineColor, options_.DrawCounterpart,
                options_.IntegerPartOnly, options_.arithmetic};
    curve.width = options_.lineWidth;
    curves_.push_back(curve);
    sampled_.resize(curves_.size());
    // The trace point goes to the new curve.
    chosenCurve_.reset();
    {
        struct Held {
            SessionHost& host;
            explicit Held(SessionHost& host) : host(host) { host.holdControls(true); }
            ~Held() { host.holdControls(false); }
        } held(host_);
        if (firstVersionPicture()) {
            traceLastCurve(report);
        } else {
            revealLastCurve(report);
        }
    }
    report.drawn = true;
}

void DrawingSession::traceLastCurve(DrawReport& report) {
    // The surfaces may hold an older state of the curves, left behind while the scene was
    // shown: they are drawn afresh with the curves before this one.
    if (!surfacesCurrent_) redrawSurfaces(curves_.size() - 1);
    const Curve& curve = curves_.back();
    tracer_.DrawFunction(curve.coded, curve.mirror ? 2 : 1);
    surfacesCurrent_ = true;
    paintedWhole();
    report.note = UndefinedNote(tracer_.summary());
}

void DrawingSession::revealLastCurve(DrawReport& report) {
    surfacesCurrent_ = false;
    const std::size_t index = curves_.size() - 1;
    const Curve& curve = curves_[index];
    if (curve.arithmetic == formula::Arithmetic::Legacy) {
        // The first version's arithmetic shows a box for a division by zero as it works a
        // column out: its columns are worked out once here, with their boxes, as its tracer
        // would have.
        formula::CompiledFormula prepared(curve.coded);
        const unsigned passes = curve.mirror ? 2 : 1;
        for (unsigned pass = 1; pass <= passes; ++pass) {
            for (int x = 0; x <= frame_.AreaWidth; ++x) LegacyValue(prepared, x, frame_, reporter_);
        }
    }
    const std::shared_ptr<const SampledCurve> lines = sampled(index);
    TraceSummary summary = lines ? lines->summary : TraceSummary{};
    const std::chrono::microseconds pause = PauseForSpeed(options_.DrawSpeed);
    bool stopped = false;
    if (pause.count() > 0) {
        // The scene without the new curve first; then the curve column by column, at the
        // speed box's pace, handling input between the columns. A change of the view ends
        // the reveal at once, with the whole curve shown at the new view.
        struct Revealing {
            DrawingSession& s;
            ~Revealing() { s.revealing_.reset(); }
        } revealing{*this};
        revealing_ = Reveal{index, -1};
        finishReveal_ = false;
        showScene(false);
        const int width = frame_.AreaWidth;
        for (int x = 0; x <= width && !options_.StopRequested && !finishReveal_; ++x) {
            host_.pause(pause);
            if (options_.StopRequested || finishReveal_) break;
            revealing_->column = x;
            host_.curveRevealed(index, x);
            host_.handleInput();
        }
        stopped = options_.StopRequested && !finishReveal_;
    }
    // A stopped reveal leaves the part shown until the next change of the picture, which
    // shows the curve whole.
    if (stopped) {
        summary.finished = false;
    } else {
        showScene(false);
    }
    report.note = UndefinedNote(summary);
}

// The edit line as typed is what the history keeps: the formula passed the check.
void DrawingSession::mergeIntoHistory(const std::string& typed) {
    const FormulaHistory::MergeResult merged = history_.merge(typed);
    showHistoryChange(merged.formula);
    // A history that cannot be read or written is reported, and the formula is drawn all the
    // same.
    if (merged.failure) reporter_.findings.push_back({{}, *merged.failure});
}

void DrawingSession::showHistoryChange(const std::optional<std::string>& editLine) {
    host_.showHistory(history_.items(), history_.takeChange(), editLine);
}

std::vector<Finding> DrawingSession::loadHistory() {
    std::vector<Finding> findings;
    if (const std::optional<QString> failure = history_.loadIfPresent()) {
        findings.push_back({{}, *failure});
    }
    showHistoryChange(std::nullopt);
    return findings;
}

std::vector<Finding> DrawingSession::removeFromHistory(const std::string& item) {
    std::vector<Finding> findings;
    if (running_) return findings;
    if (const std::optional<QString> failure = history_.remove(item)) {
        findings.push_back({{}, *failure});
    }
    showHistoryChange(std::nullopt);
    return findings;
}

// ---- What the area shows ----

bool DrawingSession::firstVersionPicture() const {
    bool anyVisible = false;
    for (const Curve& curve : curves_) {
        if (!curve.visible) continue;
        if (curve.arithmetic != formula::Arithmetic::Legacy) return false;
        anyVisible = true;
    }
    // With no curve shown, the picture is the one the next curve will be drawn in.
    return anyVisible || options_.arithmetic == formula::Arithmetic::Legacy;
}

void DrawingSession::setArithmetic(formula::Arithmetic arithmetic) {
    if (arithmetic == options_.arithmetic) return;
    const AreaPicture before = areaPicture();
    options_.arithmetic = arithmetic;
    // An empty area changes its picture with the arithmetic; curves keep theirs.
    if (!running_ && areaPicture() != before) curvesChanged();
}

AreaPicture DrawingSession::areaPicture() const {
    if (!started_) return AreaPicture::Start;
    return firstVersionPicture() ? AreaPicture::FirstVersion : AreaPicture::Scene;
}

std::shared_ptr<const SampledCurve> DrawingSession::sampled(std::size_t index) const {
    if (index >= curves_.size() || !curves_[index].visible) return nullptr;
    if (sampled_.size() != curves_.size()) sampled_.resize(curves_.size());
    SampledLines& entry = sampled_[index];
    const Curve& curve = curves_[index];
    if (!entry.sampler || !entry.sampler->samples(curve)) {
        entry.sampler.emplace(curve);
        entry.lines.reset();
    }
    const SampleView view = sampleViewOf(frame_, density_);
    if (!entry.lines || !(entry.view == view)) {
        // A screen shows nothing of what departs from a straight line by less than a tenth
        // of its pixel, and every point left out is a stroke less at every paint.
        entry.lines = std::make_shared<const SampledCurve>(
            simplified(entry.sampler->sample(view), 0.1 / density_));
        entry.view = view;
    }
    return entry.lines;
}

void DrawingSession::setScreenDensity(double density) {
    density_ = density > 0 ? density : 1.0;
}

std::optional<std::size_t> DrawingSession::chosenCurve() const {
    if (curves_.empty()) return std::nullopt;
    if (chosenCurve_ && *chosenCurve_ < curves_.size()) return chosenCurve_;
    return curves_.size() - 1;
}

void DrawingSession::chooseCurve(std::optional<std::size_t> index) {
    if (index && *index >= curves_.size()) return;
    chosenCurve_ = index;
}

void DrawingSession::curvesChanged() {
    if (firstVersionPicture()) {
        redrawSurfaces(curves_.size());
        paintedWhole();
    } else {
        showScene(false);
    }
}

// ---- Resizing and redrawing ----

void DrawingSession::resizeArea(QSize area, bool redrawNow) {
    frame_.AreaWidth = area.width();
    frame_.AreaHeight = area.height();
    if (!redrawNow) return;
    if (revealing_) {
        // The new size shows the whole curve.
        finishReveal_ = true;
        surfacesCurrent_ = false;
        return;
    }
    if (running_) {
        // A trace handling input between its columns: it stops at the next one, and the area
        // is redrawn once for its last size when the command has ended.
        options_.StopRequested = true;
        redrawAfterCommand_ = true;
        return;
    }
    curvesChanged();
}

void DrawingSession::fitWindowImage(QSize view, const QColor& background) {
    viewSize_ = view;
    viewBackground_ = background;
    if (windowImage_.size() == view) return;
    windowImage_ = ResizedWindowImage(windowImage_, view, picture_, background);
    paintedWhole();
}

void DrawingSession::showPictureAfresh() {
    windowImage_ = ResizedWindowImage(QImage(), viewSize_, picture_, viewBackground_);
    paintedWhole();
}

void DrawingSession::redrawSurfaces(std::size_t count) {
    // Also called from a draw command, which is running already and stays so.
    const bool wasRunning = std::exchange(running_, true);
    struct Running {
        bool& flag;
        bool was;
        ~Running() { flag = was; }
    } runningUntilDone{running_, wasRunning};
    // Each curve is traced with its own colour and options; the present ones come back after.
    struct Restore {
        DrawingSession& s;
        TraceOptions options = s.options_;
        QColor line = s.frame_.LineColor;
        QColor back = s.frame_.BackColor;
        ~Restore() {
            s.options_ = options;
            s.frame_.LineColor = line;
            s.frame_.BackColor = back;
            s.pacing_.handlesInput = true;
            s.reporter_.discarding = false;
        }
    } restore{*this};
    // The curves' boxes were shown when they were drawn; the redraw runs at once, handling
    // no input on the way.
    reporter_.discarding = true;
    pacing_.handlesInput = false;

    // The area shows the frame after the redraw exactly when it did before.
    const bool framed = painted_.shown();
    painted_.hide();
    if (backgroundPicture_) {
        picture_ = *backgroundPicture_;
        GrowPicture(picture_, frame_.AreaWidth, frame_.AreaHeight, frame_.BackColor);
        showPictureAfresh();
        painted_.assumeShown(false);
    } else {
        frame_.BackColor = backgroundColor_;
        ClearArea(frame_, surfaces_);
        painted_.assumeShown(true);
    }
    if (framed) {
        painted_.show();
    } else {
        painted_.hide();
    }
    // The values of the curves drawn before are kept for the next redraw: after a pan only
    // the columns that came into view are evaluated.
    std::vector<std::unique_ptr<ColumnValues>> kept = std::move(columnValues_);
    columnValues_.clear();
    for (std::size_t i = 0; i < count && i < curves_.size(); ++i) {
        const Curve& curve = curves_[i];
        if (!curve.visible) continue;
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& values) {
            return values && values->holds(curve.coded, curve.arithmetic);
        });
        columnValues_.push_back(found != kept.end() ? std::move(*found)
                                                    : std::make_unique<ColumnValues>());
        frame_.LineColor = curve.line;
        options_.IntegerPartOnly = curve.integerPart;
        options_.arithmetic = curve.arithmetic;
        options_.lineWidth = curve.width;
        options_.DrawSpeed = kFastestDrawSpeed;
        options_.StopRequested = false;
        tracer_.DrawFunction(curve.coded, curve.mirror ? 2 : 1, columnValues_.back().get());
    }
    surfacesCurrent_ = true;
}

// ---- Colours, axes, pictures ----

void DrawingSession::chooseColors(const QColor& line, const QColor& back) {
    if (running_) return;
    frame_.LineColor = line;
    frame_.BackColor = back;
    if (areaPicture() == AreaPicture::Scene) {
        // The next curve takes the line colour; the new background goes under every curve.
        backgroundColor_ = back;
        surfacesCurrent_ = false;
        showScene(false);
        return;
    }
    // The first version's picture shows the choice in a sample at the top left; the next
    // clearing draw takes it.
    PaintColorIndicator(surfaces_, frame_.LineColor, frame_.BackColor);
}

void DrawingSession::resetAxes() {
    if (!takesViewChanges()) return;
    {
        const Raised changing(changingView_);
        // The unit boxes move the frame for their new lengths; then the origin moves the way
        // a drag moves it.
        Countx_.setValue(UnitBoxes::kInitialValue);
        CountY_.setValue(UnitBoxes::kInitialValue);
        painted_.move([this] {
            frame_.OriginX = frame_.AreaWidth / 2;
            frame_.OriginY = frame_.AreaHeight / 2;
        });
    }
    viewChanged();
}

// ---- The view and the list of curves ----

void DrawingSession::mouseMoved(int x, int y) {
    mouse_.moved(x, y);
    viewChanged();
}

void DrawingSession::mouseReleased() {
    const DragFlags drag = mouse_.flags();
    mouse_.released();
    // The view rests again.
    if ((drag.DragOrigin || drag.DragUnitX || drag.DragUnitY) &&
        areaPicture() == AreaPicture::Scene) {
        showScene(false);
    }
}

void DrawingSession::zoom(QPoint at, double factorX, double factorY) {
    if (!takesViewChanges()) return;
    if (frame_.EqualUnits) factorY = factorX;
    const GraphFrame before = frame_;
    const ZoomedView zoomed = zoomAround(before, at, factorX, factorY, UnitBoxes::kMinimum,
                                         UnitBoxes::maximumFor(before));
    {
        const Raised changing(changingView_);
        // The boxes set the units (and repaint the frame), within their own limits; the origin
        // then moves, as a drag moves it, for the units they took.
        Countx_.setValue(zoomed.UnitX);
        if (!frame_.EqualUnits) CountY_.setValue(zoomed.UnitY);
        painted_.move([&] {
            frame_.OriginX = originKeeping(at.x(), before.OriginX, before.UnitX, frame_.UnitX);
            frame_.OriginY = originKeeping(at.y(), before.OriginY, before.UnitY, frame_.UnitY);
        });
    }
    viewChanged(true);
}

void DrawingSession::viewChanged(bool moving) {
    if (changingView_ || view() == shownView_) return;
    shownView_ = view();
    if (areaPicture() != AreaPicture::Scene) return;  // the first version's frame moves alone
    if (revealing_) finishReveal_ = true;
    const DragFlags& drag = mouse_.flags();
    showScene(moving || drag.DragOrigin || drag.DragUnitX || drag.DragUnitY);
}

void DrawingSession::showScene(bool moving) {
    shownView_ = view();
    surfacesCurrent_ = false;
    host_.sceneChanged(moving);
}

void DrawingSession::setCurveVisible(std::size_t index, bool visible) {
    if (running_ || index >= curves_.size() || curves_[index].visible == visible) return;
    curves_[index].visible = visible;
    curvesChanged();
}

void DrawingSession::removeCurve(std::size_t index) {
    if (running_ || index >= curves_.size()) return;
    curves_.erase(curves_.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < sampled_.size())
        sampled_.erase(sampled_.begin() + static_cast<std::ptrdiff_t>(index));
    if (chosenCurve_ == index) chosenCurve_.reset();
    if (chosenCurve_ && *chosenCurve_ > index) --*chosenCurve_;
    curvesChanged();
}

void DrawingSession::setCurveColor(std::size_t index, const QColor& color) {
    if (running_ || index >= curves_.size() || curves_[index].line == color) return;
    curves_[index].line = color;
    curvesChanged();
}

void DrawingSession::openPicture(const QImage& picture) {
    if (running_) return;
    started_ = true;
    picture_ = oneToOne(picture);
    showPictureAfresh();
    // The picture is the new background; the curves drawn before went with the old one.
    backgroundPicture_ = picture_;
    backgroundColor_ = frame_.BackColor;
    curves_.clear();
    sampled_.clear();
    chosenCurve_.reset();
    painted_.assumeShown(false);
    painted_.show();
    surfacesCurrent_ = true;
    showScene(false);
}

}  // namespace plotting
