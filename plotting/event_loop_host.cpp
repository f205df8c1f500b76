// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/event_loop_host.h"

#include <QCoreApplication>
#include <thread>

namespace plotting {

// The longest pause is 10 ms, short enough to leave the input waiting until it ends.
void EventLoopTraceHost::pause(std::chrono::microseconds duration) {
    std::this_thread::sleep_for(duration);
}

void EventLoopTraceHost::handleInput() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace plotting
