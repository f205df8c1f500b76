#include "window/box_reporter.h"

#include <utility>

#include "toolkit/codepage.h"
#include "toolkit/dialogs.h"

namespace window {

void BoxReporter::showErrorBox(const std::string& text) {
    if (discarding_ > 0) return;
    const QString decoded = boundary_.decode(text);
    defer([this, decoded] { toolkit::showErrorMessage(dialogs_, decoded); });
}

void BoxReporter::defer(std::function<void()> show) {
    if (held_ > 0) {
        waiting_.push_back(std::move(show));
    } else {
        show();
    }
}

void BoxReporter::release() {
    if (held_ == 0 || --held_ > 0) return;
    // The boxes are taken out first: a command that runs while one of them is open (nothing
    // but a redraw can) starts from an empty queue.
    std::vector<std::function<void()>> boxes;
    boxes.swap(waiting_);
    for (const auto& show : boxes) show();
}

}  // namespace window
