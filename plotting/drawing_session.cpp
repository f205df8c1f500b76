// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/drawing_session.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "formula/checker.h"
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
      mouse_(painted_, Countx_, CountY_,
             [this](FrameCursor cursor) { host_.setCursor(cursor); }),
      backgroundPicture_(picture_) {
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
    // A trace keeps the frame it started with: no drag while one runs.
    mouse_.setBusy([this] { return running_; });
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
        redraw();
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

    std::string formulaText = typed;
    formula::correct(formulaText);
    if (clear) {
        ClearArea(frame_, surfaces_);
        painted_.assumeShown(true);
        // The area is blank now: the next curve is the only one on it.
        curves_.clear();
        backgroundPicture_.reset();
        backgroundColor_ = frame_.BackColor;
    }
    if (!formulaText.empty() && formulaText.back() == formula::ch::Tatweel) formulaText.pop_back();
    host_.showFormula(formulaText);

    formula::FindError(formulaText, codedFormula_, reporter_);
    if (reporter_.FormulaError) return;
    mergeIntoHistory(typed);
    Curve curve{codedFormula_, formulaText, frame_.LineColor, options_.DrawCounterpart,
                options_.IntegerPartOnly, options_.arithmetic};
    curve.width = options_.lineWidth;
    curves_.push_back(curve);
    {
        struct Held {
            SessionHost& host;
            explicit Held(SessionHost& host) : host(host) { host.holdControls(true); }
            ~Held() { host.holdControls(false); }
        } held(host_);
        tracer_.DrawFunction(curve.coded, curve.mirror ? 2 : 1);
    }
    tracedView_ = view();
    report.drawn = true;
    report.note = UndefinedNote(tracer_.summary());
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

// ---- Resizing and redrawing ----

void DrawingSession::resizeArea(QSize area, bool redrawNow) {
    frame_.AreaWidth = area.width();
    frame_.AreaHeight = area.height();
    if (redrawNow) redraw();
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

void DrawingSession::redraw() {
    if (running_) {
        // A trace handling input between its columns: it stops at the next one, and the area
        // is redrawn once for its last size when the command has ended.
        options_.StopRequested = true;
        redrawAfterCommand_ = true;
        return;
    }
    const Raised running(running_);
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
    tracedView_ = view();
    retracePending_ = false;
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
    for (const Curve& curve : curves_) {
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
}

// ---- Colours, axes, pictures ----

void DrawingSession::chooseColors(const QColor& line, const QColor& back) {
    if (running_) return;
    frame_.LineColor = line;
    frame_.BackColor = back;
    PaintColorIndicator(surfaces_, frame_.LineColor, frame_.BackColor);
}

void DrawingSession::resetAxes() {
    if (running_) return;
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
    mouse_.released();
    // The drag's last position is traced now, whatever the window's pace.
    if (retracePending_) catchUp();
}

void DrawingSession::zoom(QPoint at, double factorX, double factorY) {
    if (running_) return;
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
    viewChanged();
}

void DrawingSession::setFollowAxes(bool follow) {
    followAxes_ = follow;
    viewChanged();
}

void DrawingSession::viewChanged() {
    if (!followAxes_ || running_ || changingView_ || view() == tracedView_) return;
    if (curves_.empty()) {
        // Nothing to follow: the frame moved by itself, as always.
        tracedView_ = view();
        return;
    }
    const DragFlags& drag = mouse_.flags();
    if (drag.DragOrigin || drag.DragUnitX || drag.DragUnitY) {
        // A drag moves the view many times a frame; the window says when to catch up.
        if (!retracePending_) {
            retracePending_ = true;
            host_.retraceDue();
        }
        return;
    }
    redraw();
    paintedWhole();
}

void DrawingSession::catchUp() {
    if (!retracePending_ || running_) return;
    retracePending_ = false;
    if (view() == tracedView_) return;
    redraw();
    paintedWhole();
}

void DrawingSession::setCurveVisible(std::size_t index, bool visible) {
    if (running_ || index >= curves_.size() || curves_[index].visible == visible) return;
    curves_[index].visible = visible;
    redraw();
    paintedWhole();
}

void DrawingSession::removeCurve(std::size_t index) {
    if (running_ || index >= curves_.size()) return;
    curves_.erase(curves_.begin() + static_cast<std::ptrdiff_t>(index));
    redraw();
    paintedWhole();
}

void DrawingSession::setCurveColor(std::size_t index, const QColor& color) {
    if (running_ || index >= curves_.size() || curves_[index].line == color) return;
    curves_[index].line = color;
    redraw();
    paintedWhole();
}

void DrawingSession::openPicture(const QImage& picture) {
    if (running_) return;
    picture_ = oneToOne(picture);
    showPictureAfresh();
    // The picture is the new background; the curves drawn before went with the old one.
    backgroundPicture_ = picture_;
    curves_.clear();
    painted_.assumeShown(false);
    painted_.show();
}

}  // namespace plotting
