// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/checked_curve.h"

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "toolkit/codepage.h"

namespace sharing {

CheckedCurve checkCurve(const QString& typed, formula::Arithmetic arithmetic, const QColor& line,
                        bool mirror, bool integerPart, bool visible) {
    std::string text = toolkit::toCodePage(typed);
    formula::correct(text);
    if (!text.empty() && text.back() == formula::ch::Tatweel) text.pop_back();
    formula::CollectingReporter reporter;
    std::string coded;
    CheckedCurve checked;
    if (formula::FindError(text, coded, reporter) || reporter.FormulaError) {
        for (const std::string& box : reporter.boxes) checked.boxes << toolkit::fromCodePage(box);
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
