// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/column_values.h"

#include <algorithm>

#include "formula/notation.h"
#include "plotting/tracer.h"

namespace plotting {

// Keeps a curve's computed values by their distance from OriginX, so that a later trace can reuse
// them. Aiming comes first: it prepares the formula and moves the values still in view into place.
// The lookups then evaluate a column on its first request and answer later ones from its entry.
void ColumnValues::aim(std::string_view coded, formula::Arithmetic arithmetic,
                       const GraphFrame& frame) {
    evaluated_ = 0;
    // The last test covers a first call whose arguments equal the members' defaults, when nothing
    // is prepared yet.
    if (coded != coded_ || arithmetic != arithmetic_ || (!compiled_ && !program_)) {
        coded_ = coded;
        arithmetic_ = arithmetic;
        compiled_.reset();
        program_.reset();
        if (arithmetic == formula::Arithmetic::Standard) {
            program_.emplace(coded);
        } else {
            compiled_.emplace(coded);
        }
        // The first version's logarithm of 0 is OriginY - AreaHeight.
        usesFrameRows_ = arithmetic == formula::Arithmetic::Legacy &&
                         coded.find(formula::ch::Ln) != std::string_view::npos;
        entries_.clear();
    }
    frame_ = frame;
    Key key{frame.UnitX, 0, 0};
    if (usesFrameRows_) {
        key.OriginY = frame.OriginY;
        key.AreaHeight = frame.AreaHeight;
    }
    // With no entries left, the overlap below is empty and nothing is copied.
    if (key != key_) entries_.clear();
    key_ = key;

    // The distances from OriginX of the columns 0 .. AreaWidth; the values already known
    // for them are kept, the others are forgotten.
    const int first = -frame.OriginX;
    const auto count = static_cast<std::size_t>(std::max(frame.AreaWidth, 0)) + 1;
    spare_.assign(count, Entry{});
    const int overlapBegin = std::max(first, first_);
    const int overlapEnd = std::min(first + static_cast<int>(count),
                                    first_ + static_cast<int>(entries_.size()));
    // With AreaWidth 400 and OriginX going from 100 to 103, first goes from -100 to -103:
    // distances -100 to 297 are copied, and columns 0 to 2 stay unknown.
    for (int d = overlapBegin; d < overlapEnd; ++d) {
        spare_[static_cast<std::size_t>(d - first)] = entries_[static_cast<std::size_t>(d - first_)];
    }
    entries_.swap(spare_);
    first_ = first;
}

ColumnValues::Entry& ColumnValues::entry(int column) {
    // After an aim this index equals the column, which must lie in 0 .. AreaWidth, as nothing
    // checks it.
    return entries_[static_cast<std::size_t>(column - frame_.OriginX - first_)];
}

std::optional<formula::StoredReal> ColumnValues::legacy(int column) {
    Entry& e = entry(column);
    if (!e.known) {
        const std::optional<formula::StoredReal> value =
            LegacyValue(*compiled_, column, frame_, quiet_);
        // A failure is remembered too, so a failing column is not evaluated again.
        e.known = true;
        e.failed = !value;
        if (value) e.legacy = *value;
        ++evaluated_;
    }
    if (e.failed) return std::nullopt;
    return e.legacy;
}

formula::standard::Value ColumnValues::standard(int column) {
    Entry& e = entry(column);
    if (!e.known) {
        e.standard = StandardValue(*program_, column, frame_);
        e.known = true;
        ++evaluated_;
    }
    return e.standard;
}

}  // namespace plotting
