// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace toolkit {

class Dialogs;

// Runs the window's event handlers. An error that escapes a handler ends that handler only:
// the guard shows it in the standard error box (toolkit/dialogs.h) and returns, and the
// program goes on with the next event. Qt cannot pass exceptions through its event loop, so
// every handler the window connects runs inside run().
class HandlerGuard {
public:
    explicit HandlerGuard(Dialogs& dialogs) : dialogs_(dialogs) {}

    // Runs the handler; returns false when an error ended it.
    bool run(const std::function<void()>& handler);

private:
    Dialogs& dialogs_;
};

}  // namespace toolkit
