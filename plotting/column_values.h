// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/reporter.h"
#include "formula/standard.h"
#include "formula/stored_real.h"
#include "plotting/frame.h"

namespace plotting {

// One curve's formula, prepared once, and its values at the columns of the area, kept from
// one trace to the next. A column's value depends only on its distance from OriginX and on
// UnitX (the first version's logarithm of 0 also on OriginY and AreaHeight), so after a pan
// by whole pixels only the columns that came into view are evaluated; a change of UnitX
// evaluates them all again. The rows are worked out from the values at every trace, since
// they depend on OriginY and UnitY.
//
// Evaluations made here report nothing of their own: use it only where the formula's boxes
// are not shown (a redraw of curves drawn before).
class ColumnValues {
public:
    // Ready for a trace of the columns 0 .. frame.AreaWidth of this formula in this
    // arithmetic: keeps the prepared formula and the values that still hold.
    void aim(std::string_view coded, formula::Arithmetic arithmetic, const GraphFrame& frame);

    // Whether these are the values of this formula in this arithmetic.
    bool holds(std::string_view coded, formula::Arithmetic arithmetic) const {
        return coded == coded_ && arithmetic == arithmetic_ && (compiled_ || program_);
    }

    // The value at a column of the frame aimed at, evaluated on the first call only.
    std::optional<formula::StoredReal> legacy(int column);
    formula::standard::Value standard(int column);
    // The prepared formula of the standard arithmetic, for values between columns.
    const formula::standard::Program& standardProgram() const { return *program_; }

    // How many columns were evaluated since the last aim, for tests and benchmarks.
    int evaluated() const { return evaluated_; }

private:
    struct Entry {
        bool known = false;
        bool failed = false;  // the first version's evaluation failed
        formula::StoredReal legacy;
        formula::standard::Value standard;
    };
    // The key the values hold for, apart from OriginX.
    struct Key {
        int UnitX = 0;
        int OriginY = 0;     // only with the first version's logarithm in the formula
        int AreaHeight = 0;  // likewise
        friend bool operator==(const Key&, const Key&) = default;
    };
    Entry& entry(int column);

    std::string coded_;
    formula::Arithmetic arithmetic_ = formula::Arithmetic::Standard;
    std::optional<formula::CompiledFormula> compiled_;
    std::optional<formula::standard::Program> program_;
    bool usesFrameRows_ = false;
    GraphFrame frame_;
    Key key_;
    // entries_[i] is the value at the distance first_ + i from OriginX.
    int first_ = 0;
    std::vector<Entry> entries_;
    std::vector<Entry> spare_;
    // Boxes of a redraw are dropped: they were shown when the curve was drawn.
    class Quiet : public formula::ErrorReporter {
    public:
        void showErrorBox(const std::string&) override {}
    };
    Quiet quiet_;
    int evaluated_ = 0;
};

}  // namespace plotting
