// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "formula/reporter.h"

namespace toolkit {
class CodePageBoundary;
class Dialogs;
}  // namespace toolkit

namespace window {

// Shows the formula engine's error boxes as the error message dialog (caption "خطأ",
// error icon, OK). The engine's text is in code page 1256; the boundary that encoded the
// formula decodes it, so a character the code page lacks is shown as it was typed.
class BoxReporter : public formula::ErrorReporter {
public:
    BoxReporter(toolkit::Dialogs& dialogs, const toolkit::CodePageBoundary& boundary)
        : dialogs_(dialogs), boundary_(boundary) {}

    void showErrorBox(const std::string& text) override;

private:
    toolkit::Dialogs& dialogs_;
    const toolkit::CodePageBoundary& boundary_;
};

}  // namespace window
