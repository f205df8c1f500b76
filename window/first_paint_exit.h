// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

class QWidget;

namespace window {

// Ends the event loop with exit code 0 as soon as `window` has been painted for the first
// time, after printing one line with its size on standard output; with exit code 1 and a line
// on standard error when that has not happened within `limit`. The window's own closing work
// is not done (exit() ends the loop without closing it), so nothing is written where the
// program runs. This is what `zulvano --self-test` checks the window's start-up with.
void exitOnceFirstPainted(QWidget& window, std::chrono::milliseconds limit);

}  // namespace window
