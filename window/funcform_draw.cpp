// SPDX-License-Identifier: GPL-3.0-or-later

// The draw command, the resize handler, the unit boxes, the tracing controls and the choice
// of arithmetic of the main window, and the window's side of the drawing session.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <span>
#include <utility>

#include "scene/screen_scene.h"
#include "toolkit/color_grid.h"
#include "toolkit/dialogs.h"
#include "toolkit/formula_display.h"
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

// ---- The window's side of the session ----

void TFuncForm::Host::pause(std::chrono::microseconds duration) {
    loop_.pause(duration);
}

void TFuncForm::Host::handleInput() {
    loop_.handleInput();
}

void TFuncForm::Host::showStopButton(bool shown) {
    form_.StopDrawBtn->setVisible(shown);
}

void TFuncForm::Host::showCountY(bool shown) {
    form_.CountY->setVisible(shown);
    if (shown) form_.CountY->setEnabled(true);
}

void TFuncForm::Host::setCursor(plotting::FrameCursor cursor) {
    form_.setCursor(cursorShape(cursor));
}

void TFuncForm::Host::showFormula(const std::string& formulaText) {
    form_.formulaText_ = formulaText;
    form_.setWindowTitle(toolkit::displayFormula(form_.boundary_.decode(formulaText)) +
                         QStringLiteral(" ـ"));
}

// The list takes the items in code page 1256 and converts those it shows, so only the rows that
// changed are passed on. A list whose items were set some other way, so that the change does
// not fit it, is filled afresh. The edit line as stored: the formula passed the check, so the
// boundary folded its Arabic-Indic digits and replaced nothing else.
void TFuncForm::Host::showHistory(const std::vector<std::string>& items,
                                  const plotting::ItemsChange& change,
                                  const std::optional<std::string>& editLine) {
    toolkit::SimpleComboBox& list = *form_.FuncList1;
    const auto shown = static_cast<std::size_t>(list.count());
    const std::span<const std::string> all(items);
    if (change.at + change.removed > shown ||
        shown - change.removed + change.inserted != items.size()) {
        list.replaceItems(0, list.count(), all);
    } else if (!change.none()) {
        list.replaceItems(static_cast<int>(change.at), static_cast<int>(change.removed),
                          all.subspan(change.at, change.inserted));
    }
    if (editLine) list.setText(toolkit::fromCodePage(*editLine));
}

void TFuncForm::Host::holdControls(bool held) {
    if (!held) {
        held_.reset();
        return;
    }
    TFuncForm& f = form_;
    held_.emplace(std::vector<QObject*>{f.DrawBtn, f.IsClearBtn, f.CheckBox1, f.NatherBtn,
                                        f.NormCheck, f.Countx, f.CountY, f.funcColorBtn,
                                        f.N3->menuAction(), f.N1->menuAction(), f.HelpM});
}

void TFuncForm::Host::sceneChanged(bool moving) {
    form_.screen_->changed(moving);
    // The scene is painted when the area next paints.
    form_.funcimg1->setOverlay(&form_.screen_->lastImage());
    if (moving) {
        form_.settleTimer_->start();
    } else {
        form_.settleTimer_->stop();
    }
}

void TFuncForm::Host::curveRevealed(std::size_t, int column) {
    const QRect changed = form_.screen_->revealed(column);
    if (!changed.isEmpty()) form_.funcimg1->update(changed);
}

void TFuncForm::Host::areaPainted(const QRect& rect) {
    // The first version's surfaces are painted: the area shows them (unless the scene is up).
    if (form_.session_->areaPicture() != plotting::AreaPicture::Scene &&
        form_.funcimg1->overlay() != &form_.session_->windowImage()) {
        form_.funcimg1->setOverlay(&form_.session_->windowImage());
    }
    // The aids follow the frame, which any painting may have moved: with one of them shown,
    // the whole area is painted again (Qt merges the requests until it paints).
    const bool aidsShown = form_.AxisNumbersM->isChecked() || form_.GridLinesM->isChecked() ||
                           form_.LegendM->isChecked() || form_.TracePointM->isChecked();
    if (rect.isEmpty() || aidsShown) {
        form_.funcimg1->update();
    } else {
        form_.funcimg1->update(rect);
    }
}

bool TFuncForm::Host::Watcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.funcimg1 &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        form_.areaResized();
    } else if (watched == form_.windowHandle() && event->type() == QEvent::Expose) {
        // Seen before the window paints what was exposed.
        form_.windowExposed();
    } else if (watched == form_.funcimg1 && event->type() == QEvent::Leave) {
        // The cursor is the window's, so the cross or a double arrow of a zone near the
        // edge would stay over the panels. During a drag the area keeps the mouse until
        // the release, which shows the arrow itself.
        form_.aidsMouseAt(std::nullopt);
        const plotting::DragFlags& drag = form_.session_->mouse().flags();
        if (!drag.DragOrigin && !drag.DragUnitX && !drag.DragUnitY) {
            form_.setCursor(Qt::ArrowCursor);
        }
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
    screen_->setOptions(sceneOptions());
    funcimg1->setPicture(&session_->picture());
    funcimg1->setOverlay(&session_->windowImage());
    funcimg1->beforePaint = [this] { chooseShownImages(); };
    funcimg1->paintAids = [this](QPainter& painter) { paintAids(painter); };
    funcimg1->installEventFilter(&host_->watcher());
    installEventFilter(&host_->watcher());
    fitWindowSurface();
    // Enter in the edit line draws; the edit line never adds an item of its own.
    connect(FuncList1, &toolkit::SimpleComboBox::returnPressed, this,
            guarded(&TFuncForm::DrawBtnClick));
    connect(FuncList1, &toolkit::SimpleComboBox::removeRequested, this,
            guarded(&TFuncForm::removeHistoryItem));
}

void TFuncForm::removeHistoryItem(int row) {
    showFindings(session_->removeFromHistory(boundary_.encode(FuncList1->item(row))));
}

const plotting::GraphFrame& TFuncForm::frame() const {
    return session_->frame();
}

const plotting::TraceOptions& TFuncForm::options() const {
    return session_->options();
}

const std::string& TFuncForm::CodedFormula() const {
    return session_->codedFormula();
}

bool TFuncForm::drawCommandRunning() const {
    return session_->running();
}

// The window image covers funcimg1. Where it grows, it shows the picture, and beyond the
// picture the drawing area's background, until something is painted there.
void TFuncForm::fitWindowSurface() {
    session_->fitWindowImage(funcimg1->size(),
                             funcimg1->palette().color(funcimg1->backgroundRole()));
    screen_->setView(funcimg1->size(), funcimg1->devicePixelRatioF());
}

void TFuncForm::areaResized() {
    // Until the first draw command nothing paints on the window image before the window is
    // on the screen.
    if (exposedOnce_ || !flags_.FirstResize) {
        fitWindowSurface();
    } else {
        fitWhenExposed_ = true;
    }
}

void TFuncForm::windowExposed() {
    if (exposedOnce_ || !windowHandle()->isExposed()) return;
    exposedOnce_ = true;
    if (std::exchange(fitWhenExposed_, false)) fitWindowSurface();
}

// ---- The draw command ----

void TFuncForm::DrawBtnClick() {
    // Enter in the edit line while a trace runs: one trace at a time.
    if (session_->running()) return;
    // The exit or the closing of the window asked for during the trace runs once this
    // command is over, its boxes shown, however it ends.
    struct AfterTrace {
        TFuncForm& form;
        ~AfterTrace() { form.runCommandAfterTrace(); }
    } afterTrace{*this};
    fitWindowSurface();
    showTraceNote(QString());  // the last curve's note does not speak of this one
    flags_.FirstResize = false;
    raise();
    activateWindow();
    // A draw with the colour grid open closes it. A curve of the first version's arithmetic
    // then clears the area, as the first version did to fix the new colours; the scene has
    // taken them already, under the curves it keeps.
    const bool gridOpen = !funcColorBtn->isHidden();
    const bool gridClears = gridOpen && options().arithmetic == formula::Arithmetic::Legacy;
    plotting::DrawReport report;
    try {
        report = session_->draw(boundary_.encode(FuncList1->text()),
                                options().ClearBeforeDraw || gridClears);
    } catch (...) {
        // The boxes found before the error come first; the handler's guard reports the error.
        showFindings(session_->takeFindings());
        throw;
    }
    if (gridOpen) {
        funcColorBtn->hide();
        colorst->hide();
    }
    showTraceNote(report.note);
    // The trace point goes to the new curve, under the mouse.
    if (report.drawn) traceColumn_.reset();
    // The boxes come once the command has returned, so that nothing (a resize, say) runs in
    // the middle of it from a box's event loop.
    showFindings(report.findings);
}

void TFuncForm::showFindings(const std::vector<plotting::Finding>& findings) {
    for (const plotting::Finding& finding : findings) {
        if (finding.fileError.isEmpty()) {
            reporter_.showErrorBox(finding.formulaBox);
        } else {
            toolkit::showStandardError(dialogs_, finding.fileError);
        }
    }
}

void TFuncForm::showTraceNote(const QString& note) {
    TraceNoteLabel->setText(note);
    TraceNoteLabel->setVisible(!note.isEmpty());
}

// ---- Resizing ----

void TFuncForm::FormResize() {
    areaResized();
    // Until the first draw command a resize only shows the about panel. FirstResize stays
    // set: a maximised window gets several resizes while it opens, and none of them may
    // start drawing before the pupil has asked for a curve. After it, the curves drawn are
    // drawn again for the new size; the edit line is not read.
    const bool redraw = !flags_.ExitRequested && !flags_.FirstResize;
    session_->resizeArea(QSize(funcPanelB->width() - PanelR->width(), PanelR->height()), redraw);
    if (!flags_.ExitRequested && flags_.FirstResize) HolFuncMClick();
}

// ---- The unit boxes and the tracing controls ----

void TFuncForm::CountxChange() {
    session_->unitBoxes().unitXChanged();
}

void TFuncForm::CountYChange() {
    session_->unitBoxes().unitYChanged();
}

void TFuncForm::NormCheckClick() {
    session_->unitBoxes().equalUnitsClicked(NormCheck->isChecked());
}

void TFuncForm::IsClearBtnClick() {
    session_->traceControls().clearChanged();
}

void TFuncForm::CheckBox1Click() {
    session_->traceControls().integerPartChanged();
}

void TFuncForm::NatherBtnClick() {
    session_->traceControls().mirrorChanged();
}

void TFuncForm::DelayTimerChange() {
    session_->traceControls().speedChanged();
}

// Nothing is redrawn: the curve on the area stays as it was worked out, and the next draw
// command uses the arithmetic chosen now.
void TFuncForm::LegacyArithmeticMClick() {
    const formula::Arithmetic arithmetic = LegacyArithmeticM->isChecked()
                                               ? formula::Arithmetic::Legacy
                                               : formula::Arithmetic::Standard;
    session_->setArithmetic(arithmetic);
    UserSettings().setArithmetic(arithmetic);
}

void TFuncForm::DrawBtnMouseDown() {
    if (session_->running()) return;
    session_->traceControls().drawPressed();
}

void TFuncForm::StopDrawBtnClick() {
    session_->traceControls().stopClicked();
}

void TFuncForm::StopDrawBtnMouseDown() {
    session_->traceControls().stopPressed();
}

}  // namespace window
