// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/trace_controls.h"

#include <utility>

namespace plotting {

// Turns presses and speed changes into writes to the shared trace options, which the tracer's
// loops read again at each column, so they take effect mid-trace.
TraceControls::TraceControls(TraceOptions& options, toolkit::SpinModel& DelayTimer,
                             std::function<void(bool shown)> showStopButton)
    : options_(options), DelayTimer_(DelayTimer), showStopButton_(std::move(showStopButton)) {}

void TraceControls::connect() {
    DelayTimer_.onChange = [this] { speedChanged(); };
}

void TraceControls::drawPressed() {
    showStopButton(true);
    // A stop left set from an earlier trace would end the next one before its first grid dot.
    options_.StopRequested = false;
}

void TraceControls::stopPressed() {
    showStopButton(false);
    options_.StopRequested = true;
}

void TraceControls::stopClicked() {
    showStopButton(false);
    options_.StopRequested = true;
}

}  // namespace plotting
