// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace formula {

// Where formula errors go. The window shows each one in a modal Arabic error box;
// tests and the developer tools collect them. The reporter also carries the error flag,
// so nothing in the engine needs a global.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    // Set by every report; cleared by each run of the checker.
    bool FormulaError = false;

    // Shows one error box whose text is given in code page 1256; returns when it is closed.
    virtual void showErrorBox(const std::string& text) = 0;
};

// Shows "خطأ: " (the word, a colon and one space) followed by the message, then sets the
// reporter's FormulaError.
void ReportFormulaError(ErrorReporter& reporter, std::string_view message);

// A reporter that keeps the text of every box, in order.
class CollectingReporter : public ErrorReporter {
public:
    void showErrorBox(const std::string& text) override { boxes.push_back(text); }
    std::vector<std::string> boxes;
};

}  // namespace formula
