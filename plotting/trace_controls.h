// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "plotting/frame.h"
#include "toolkit/spin_model.h"

namespace plotting {

// The handlers of the tracing controls on the lower strips: the check boxes "مسح", "نظير"
// and "صحيح", the speed box "السرعة" (DelayTimer) and the stop button "وقف الرسم"
// (StopDrawBtn). The window owns the options, the speed box's model and the button;
// showStopButton(true) shows the button, showStopButton(false) hides it.
class TraceControls {
public:
    // The speed box: 0 .. 200 in steps of 10, starting at the fastest.
    static constexpr int kSpeedMinimum = 0;
    static constexpr int kSpeedMaximum = 200;
    static constexpr int kSpeedStep = 10;

    TraceControls(TraceOptions& options, toolkit::SpinModel& DelayTimer,
                  std::function<void(bool shown)> showStopButton);

    // Makes every change of DelayTimer run speedChanged.
    void connect();

    // Each click flips its option; the box flips with it, so the two agree.
    void clearChanged() { options_.ClearBeforeDraw = !options_.ClearBeforeDraw; }
    void mirrorChanged() { options_.DrawCounterpart = !options_.DrawCounterpart; }
    void integerPartChanged() { options_.IntegerPartOnly = !options_.IntegerPartOnly; }
    void speedChanged() { options_.DrawSpeed = DelayTimer_.value(); }

    // The mouse went down on the draw button: a trace is about to start.
    void drawPressed();
    // The stop button hides itself as soon as the mouse goes down on it; a hidden button
    // never receives its click, so the stop is asked for here as well.
    void stopPressed();
    void stopClicked();

private:
    void showStopButton(bool shown) {
        if (showStopButton_) showStopButton_(shown);
    }

    TraceOptions& options_;
    toolkit::SpinModel& DelayTimer_;
    std::function<void(bool)> showStopButton_;
};

}  // namespace plotting
