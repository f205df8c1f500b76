// The draw command, the resize handler, the unit boxes, the tracing controls and the choice
// of arithmetic of the main window, and the two surfaces they paint on.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "formula/checker.h"
#include "formula/notation.h"
#include "plotting/drawing_area.h"
#include "plotting/frame_lines.h"
#include "toolkit/color_grid.h"
#include "toolkit/dialogs.h"
#include "toolkit/picture_view.h"
#include "toolkit/simple_combo.h"
#include "toolkit/spin_box.h"
#include "window/funcform_drawing.h"
#include "window/user_settings.h"

namespace window {

namespace {

Qt::CursorShape cursorShape(plotting::FrameCursor cursor) {
    switch (cursor) {
        case plotting::FrameCursor::Cross:
            return Qt::CrossCursor;
        case plotting::FrameCursor::SizeHorizontal:
            return Qt::SizeHorCursor;
        case plotting::FrameCursor::SizeVertical:
            return Qt::SizeVerCursor;
        case plotting::FrameCursor::Arrow:
            break;
    }
    return Qt::ArrowCursor;
}

void setEnabledOf(QObject* control, bool enabled) {
    if (auto* widget = qobject_cast<QWidget*>(control)) widget->setEnabled(enabled);
    if (auto* action = qobject_cast<QAction*>(control)) action->setEnabled(enabled);
}

bool isEnabledOf(QObject* control) {
    if (auto* widget = qobject_cast<QWidget*>(control)) return widget->isEnabled();
    if (auto* action = qobject_cast<QAction*>(control)) return action->isEnabled();
    return false;
}

}  // namespace

// ---- The drawing state ----

TFuncForm::Drawing::Drawing(TFuncForm& form)
    : form(form),
      windowCanvas(&windowImage),
      pictureCanvas(&form.funcimg1->picture()),
      surfaces(windowCanvas, pictureCanvas),
      unitBoxes(form.frame_, surfaces, form.Countx->model(), form.CountY->model(),
                [&form](bool shown) {
                    form.CountY->setVisible(shown);
                    if (shown) form.CountY->setEnabled(true);
                }),
      traceControls(form.options_, form.DelayTimer->model(),
                    [&form](bool shown) { form.StopDrawBtn->setVisible(shown); }),
      tracer(form.frame_, form.options_, surfaces, form.Countx->model(), form.CountY->model(),
             form.reporter_, traceHost),
      mouse(form.frame_, surfaces, form.Countx->model(), form.CountY->model(),
            [&form](plotting::FrameCursor cursor) { form.setCursor(cursorShape(cursor)); }),
      watcher(form) {
    // Only the window canvas is seen: it covers the whole of funcimg1.
    windowCanvas.onPainted = [&form](const QRect& rect) { form.funcimg1->update(rect); };
    mouse.setBusy([this] { return commandRunning; });
}

TFuncForm::Drawing::~Drawing() {
    form.removeEventFilter(&watcher);
}

bool TFuncForm::Drawing::Watcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.funcimg1 &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        form_.fitWindowSurface();
    } else if (watched == form_.funcimg1 && event->type() == QEvent::Leave) {
        // The cursor is the window's, so the cross or a double arrow of a zone near the
        // edge would stay over the panels. During a drag the area keeps the mouse until
        // the release, which shows the arrow itself.
        const plotting::DragFlags& drag = form_.drawing_->mouse.flags();
        if (!drag.DragOrigin && !drag.DragUnitX && !drag.DragUnitY) {
            form_.setCursor(Qt::ArrowCursor);
        }
    } else if (watched == &form_ && event->type() == QEvent::Close) {
        // A trace running when the window closes ends at its next column.
        if (form_.drawing_->commandRunning) form_.options_.StopRequested = true;
    }
    return false;
}

ControlsHeld::ControlsHeld(std::vector<QObject*> controls) : focus_(QApplication::focusWidget()) {
    for (QObject* control : controls) {
        held_.emplace_back(control, isEnabledOf(control));
        setEnabledOf(control, false);
    }
    // Disabling the control that had the focus passed it on to the next one in the chain.
    passedTo_ = QApplication::focusWidget();
}

ControlsHeld::~ControlsHeld() {
    for (const auto& [control, enabled] : held_) {
        if (control) setEnabledOf(control, enabled);
    }
    // The control that had the focus gets it back, unless the user has put the focus
    // somewhere else meanwhile. The focus may also have moved on from where disabling put
    // it because that control was hidden (the stop button, which hides itself when
    // pressed): that was not the user's choice either.
    QWidget* now = QApplication::focusWidget();
    const bool passedOnByTheWindow =
        now == nullptr || now == passedTo_ || (passedTo_ && !passedTo_->isVisible());
    if (focus_ && focus_->isEnabled() && focus_->isVisible() && passedOnByTheWindow) {
        focus_->setFocus(Qt::OtherFocusReason);
    }
}

void TFuncForm::setUpDrawing() {
    drawing_ = std::make_unique<Drawing>(*this);
    // Until a draw clears it, the area's background is the picture it starts with.
    drawing_->backgroundPicture = funcimg1->picture();
    funcimg1->setOverlay(&drawing_->windowImage);
    funcimg1->installEventFilter(&drawing_->watcher);
    installEventFilter(&drawing_->watcher);
    fitWindowSurface();
    // Enter in the edit line draws; the edit line never adds an item of its own.
    connect(FuncList1, &toolkit::SimpleComboBox::returnPressed, this,
            guarded(&TFuncForm::DrawBtnClick));
}

const std::string& TFuncForm::CodedFormula() const {
    return drawing_->CodedFormula;
}

bool TFuncForm::drawCommandRunning() const {
    return drawing_->commandRunning;
}

// The window canvas covers funcimg1. Where it grows, it shows the picture, and beyond the
// picture the drawing area's background, until something is painted there.
void TFuncForm::fitWindowSurface() {
    if (!drawing_ || drawing_->windowImage.size() == funcimg1->size()) return;
    drawing_->windowImage =
        plotting::ResizedWindowImage(drawing_->windowImage, funcimg1->size(), funcimg1->picture(),
                                     funcimg1->palette().color(funcimg1->backgroundRole()));
    funcimg1->update();
}

void TFuncForm::showPictureAfresh() {
    drawing_->windowImage =
        plotting::ResizedWindowImage(QImage(), funcimg1->size(), funcimg1->picture(),
                                     funcimg1->palette().color(funcimg1->backgroundRole()));
    funcimg1->update();
}

// ---- The draw command ----

void TFuncForm::DrawBtnClick() {
    Drawing& d = *drawing_;
    // Enter in the edit line while a trace runs: one trace at a time.
    if (d.commandRunning) return;
    // The command's boxes are shown once it has returned, so that nothing (a resize, say) runs
    // in the middle of it from a box's event loop. An error that ends the command still lets
    // the boxes held so far show first; the handler's guard reports the error after them.
    reporter_.hold();
    try {
        {
            d.commandRunning = true;
            struct Finish {
                bool& running;
                ~Finish() { running = false; }
            } finish{d.commandRunning};
            drawFormula();
        }
        if (d.redrawAfterCommand) {
            // The window was resized during the trace: one redraw for the last size.
            d.redrawAfterCommand = false;
            redrawCurves();
        }
    } catch (...) {
        reporter_.release();
        throw;
    }
    reporter_.release();
}

void TFuncForm::drawFormula() {
    Drawing& d = *drawing_;
    fitWindowSurface();
    showTraceNote(QString());  // the last curve's note does not speak of this one

    StopDrawBtn->show();
    options_.StopRequested = false;
    flags_.FirstResize = false;
    raise();
    activateWindow();
    // funcimg1 always shows its picture unstretched from the top left of the drawing area.
    if (!funcColorBtn->isHidden()) options_.ClearBeforeDraw = true;  // fixes the new colours

    formulaText_ = boundary_.encode(FuncList1->text());
    formula::correct(formulaText_);
    if (options_.ClearBeforeDraw) {
        plotting::ClearArea(frame_, d.surfaces);
        // The area is blank now: the next curve is the only one on it.
        d.curves.clear();
        d.backgroundPicture.reset();
        d.backgroundColor = frame_.BackColor;
    }
    if (!formulaText_.empty() && formulaText_.back() == formula::ch::Tatweel) {
        formulaText_.pop_back();
    }
    setWindowTitle(boundary_.decode(formulaText_) + QStringLiteral(" ـ"));

    formula::FindError(formulaText_, d.CodedFormula, reporter_);
    if (!reporter_.FormulaError) {
        d.mergeIntoHistory();
        d.curves.push_back({d.CodedFormula, frame_.LineColor, options_.DrawCounterpart,
                            options_.IntegerPartOnly, options_.arithmetic});
        d.traceCurve(options_.DrawCounterpart ? 2 : 1);
        showTraceNote(plotting::UndefinedNote(d.tracer.summary()));
    }

    StopDrawBtn->hide();
    if (!funcColorBtn->isHidden()) {
        funcColorBtn->hide();
        colorst->hide();
    }
    options_.ClearBeforeDraw = IsClearBtn->isChecked();
}

void TFuncForm::redrawCurves() {
    Drawing& d = *drawing_;
    if (d.commandRunning) return;
    d.commandRunning = true;
    // Everything the traces change is the window's own state; it is put back afterwards.
    struct Restore {
        TFuncForm& form;
        Drawing& d;
        plotting::TraceOptions options = form.options_;
        QColor line = form.frame_.LineColor;
        QColor back = form.frame_.BackColor;
        ~Restore() {
            form.options_ = options;
            form.frame_.LineColor = line;
            form.frame_.BackColor = back;
            d.traceHost.handlesInput = true;
            d.commandRunning = false;
        }
    } restore{*this, d};
    const BoxReporter::Discarding noBoxes(reporter_);
    d.traceHost.handlesInput = false;

    fitWindowSurface();
    plotting::DrawLines(frame_, d.surfaces);  // the frame comes off
    if (d.backgroundPicture) {
        funcimg1->setPicture(*d.backgroundPicture);
        plotting::GrowPicture(funcimg1->picture(), frame_.AreaWidth, frame_.AreaHeight,
                              frame_.BackColor);
        showPictureAfresh();
        plotting::DrawLines(frame_, d.surfaces);
    } else {
        frame_.BackColor = d.backgroundColor;
        plotting::ClearArea(frame_, d.surfaces);
    }
    for (const plotting::Curve& curve : d.curves) {
        frame_.LineColor = curve.line;
        options_.IntegerPartOnly = curve.integerPart;
        options_.arithmetic = curve.arithmetic;
        options_.DrawSpeed = plotting::kFastestDrawSpeed;
        options_.StopRequested = false;
        d.tracer.DrawFunction(curve.coded, curve.mirror ? 2 : 1);
    }
}

// The edit line, as stored: the formula passed the check, so the boundary folded its
// Arabic-Indic digits and replaced nothing else.
void TFuncForm::Drawing::mergeIntoHistory() {
    const plotting::FormulaHistory::MergeResult merged =
        history.merge(form.boundary_.encode(form.FuncList1->text()));
    QStringList items;
    for (const std::string& item : history.items()) items << toolkit::fromCodePage(item);
    form.FuncList1->setItems(items);
    form.FuncList1->setText(toolkit::fromCodePage(merged.formula));
    // A history that cannot be read or written is reported, and the formula is drawn all
    // the same.
    if (merged.failure) {
        const QString failure = *merged.failure;
        form.reporter_.defer(
            [dialogs = &form.dialogs_, failure] { toolkit::showStandardError(*dialogs, failure); });
    }
}

void TFuncForm::Drawing::traceCurve(unsigned Passes) {
    const ControlsHeld held({form.DrawBtn, form.IsClearBtn, form.CheckBox1, form.NatherBtn,
                             form.NormCheck, form.Countx, form.CountY, form.funcColorBtn,
                             form.N3->menuAction(), form.N1->menuAction(), form.HelpM});
    tracer.DrawFunction(CodedFormula, Passes);
}

void TFuncForm::showTraceNote(const QString& note) {
    TraceNoteLabel->setText(note);
    TraceNoteLabel->setVisible(!note.isEmpty());
}

// ---- Resizing ----

void TFuncForm::FormResize() {
    frame_.AreaWidth = funcPanelB->width() - PanelR->width();
    frame_.AreaHeight = PanelR->height();
    fitWindowSurface();
    if (flags_.ExitRequested) return;
    if (drawing_->commandRunning) {
        // A trace handling input between its columns: it stops at the next one, and the
        // window redraws for its new size when the command has ended.
        options_.StopRequested = true;
        drawing_->redrawAfterCommand = true;
        return;
    }
    // Until the first draw command a resize only shows the about panel. FirstResize stays
    // set: a maximised window gets several resizes while it opens, and none of them may
    // start drawing before the pupil has asked for a curve.
    if (flags_.FirstResize) {
        HolFuncMClick();
        return;
    }
    // The curves drawn are drawn again for the new size; the edit line is not read.
    redrawCurves();
}

// ---- The unit boxes and the tracing controls ----

void TFuncForm::CountxChange() {
    drawing_->unitBoxes.unitXChanged();
}

void TFuncForm::CountYChange() {
    drawing_->unitBoxes.unitYChanged();
}

void TFuncForm::NormCheckClick() {
    drawing_->unitBoxes.equalUnitsClicked(NormCheck->isChecked());
}

void TFuncForm::IsClearBtnClick() {
    drawing_->traceControls.clearChanged();
}

void TFuncForm::CheckBox1Click() {
    drawing_->traceControls.integerPartChanged();
}

void TFuncForm::NatherBtnClick() {
    drawing_->traceControls.mirrorChanged();
}

void TFuncForm::DelayTimerChange() {
    drawing_->traceControls.speedChanged();
}

// Nothing is redrawn: the curve on the area stays as it was worked out, and the next draw
// command uses the arithmetic chosen now.
void TFuncForm::LegacyArithmeticMClick() {
    options_.arithmetic = LegacyArithmeticM->isChecked() ? formula::Arithmetic::Legacy
                                                         : formula::Arithmetic::Standard;
    UserSettings().setArithmetic(options_.arithmetic);
}

void TFuncForm::DrawBtnMouseDown() {
    if (drawing_->commandRunning) return;
    drawing_->traceControls.drawPressed();
}

void TFuncForm::StopDrawBtnClick() {
    drawing_->traceControls.stopClicked();
}

void TFuncForm::StopDrawBtnMouseDown() {
    drawing_->traceControls.stopPressed();
}

}  // namespace window
