// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/checked_curve.h"

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "toolkit/codepage.h"
#include "toolkit/formula_display.h"

namespace sharing {

CheckedCurve checkCurve(const QString& typed, formula::Arithmetic arithmetic, const QColor& line,
                        bool mirror, bool integerPart, bool visible) {
    // The boundary the window's draw command uses: Arabic-Indic digits become digits, and a
    // character the code page lacks is refused by the checker under its own name.
    toolkit::CodePageBoundary boundary;
    std::string text = boundary.encode(typed);
    formula::correct(text);
    if (!text.empty() && text.back() == formula::ch::Tatweel) text.pop_back();
    formula::CollectingReporter reporter;
    std::string coded;
    CheckedCurve checked;
    if (formula::FindError(text, coded, reporter) || reporter.FormulaError) {
        // A box may name a character of the formula: one that acts unseen (a control
        // character, a direction mark) is named by its code, so that the box or the terminal
        // it is echoed to shows it rather than obeys it.
        for (const std::string& box : reporter.boxes) {
            checked.boxes << toolkit::visibleText(boundary.decode(box));
        }
        if (checked.boxes.isEmpty()) checked.boxes << QStringLiteral("خطأ");
        return checked;
    }
    plotting::Curve& curve = checked.curve.emplace();
    curve.coded = coded;
    curve.typed = text;
    curve.line = line;
    curve.mirror = mirror;
    curve.integerPart = integerPart;
    curve.arithmetic = arithmetic;
    curve.visible = visible;
    return checked;
}

}  // namespace sharing
