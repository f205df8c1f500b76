#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formula/reporter.h"

namespace toolkit {
class CodePageBoundary;
class Dialogs;
}  // namespace toolkit

namespace window {

// Shows the formula engine's error boxes as the error message dialog (caption "خطأ",
// error icon, OK). The engine's text is in code page 1256; the boundary that encoded the
// formula decodes it, so a character the code page lacks is shown as it was typed.
//
// A box is a modal dialog with an event loop of its own, in which a resize or any other
// event of the window is handled. So while a command runs, its boxes are held back and shown
// one after another, in order, once the command has returned (release); and a redraw that
// only repeats curves already drawn shows none at all (discard), since their boxes were
// shown when they were drawn.
class BoxReporter : public formula::ErrorReporter {
public:
    BoxReporter(toolkit::Dialogs& dialogs, const toolkit::CodePageBoundary& boundary)
        : dialogs_(dialogs), boundary_(boundary) {}

    void showErrorBox(const std::string& text) override;

    // From now on boxes wait for release(). Holds nest: only the outermost release shows.
    void hold() { ++held_; }
    // Shows what was held, in order, when the outermost hold ends.
    void release();
    // Something else to show in turn with the boxes (a file error of the history, say).
    void defer(std::function<void()> show);

    // While alive, boxes are dropped.
    class Discarding {
    public:
        explicit Discarding(BoxReporter& reporter) : reporter_(reporter) { ++reporter_.discarding_; }
        ~Discarding() { --reporter_.discarding_; }
        Discarding(const Discarding&) = delete;
        Discarding& operator=(const Discarding&) = delete;

    private:
        BoxReporter& reporter_;
    };

private:
    toolkit::Dialogs& dialogs_;
    const toolkit::CodePageBoundary& boundary_;
    int held_ = 0;
    int discarding_ = 0;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace window
