// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plotting/tracer.h"

namespace plotting {

// The trace host of the running program: a pause sleeps, and input is handled by letting
// Qt's event loop of this thread process what is waiting. The window must keep the draw
// command, the option and unit boxes, the menus and the mouse drags from acting while a
// trace runs, since their events are delivered in the middle of it.
class EventLoopTraceHost : public TraceHost {
public:
    void pause(std::chrono::microseconds duration) override;
    void handleInput() override;
};

}  // namespace plotting
