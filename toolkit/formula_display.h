// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace toolkit {

// Formulas are written in a right-to-left notation: a pupil reads `2^3+1` from the right, so
// on screen it must look like "1+3^2", with each number keeping its own digit order. The
// bidirectional algorithm alone does not do that: a plus, minus or slash between two numbers
// joins them into one left-to-right run ("3+1"), and the formula reads right in neither
// direction. The display form puts a right-to-left mark (U+200F) after each such character,
// which makes it a right-to-left operator like the others.
//
// The marks live only in what is shown. Whatever is read back from a widget for the engine or
// a file goes through logicalFormula() first.

inline constexpr QChar kRightToLeftMark(0x200F);

// The formula as it is shown: `logical` with a mark after every plus or minus sign, slash,
// percent-like sign and separator, except a decimal point or comma between two digits.
// Marks already in `logical` are dropped first, so the result is the same for either form.
QString displayFormula(const QString& logical);

// The formula as it is stored and evaluated: `shown` without the marks displayFormula adds.
QString logicalFormula(const QString& shown);

// A path or file name inside a right-to-left message, isolated so that its slashes and dots
// keep their order (U+2066 .. U+2069: left-to-right isolate).
QString isolatedPath(const QString& path);

// The text as it may be echoed to a terminal or shown in a box: every character that cannot
// be seen and would act instead (C0 and C1 control characters, DEL, direction marks,
// embeddings, overrides and isolates, zero-width joiners, line and paragraph separators, the
// byte-order mark) is written as its code, "U+001B"; every other character stands as itself.
// An escape sequence in a lesson's formula then cannot set a terminal's title, a carriage
// return cannot overwrite the line, and a NUL cannot cut the message short. Apply it before
// displayFormula() or isolatedPath(), whose own marks it would otherwise name.
QString visibleText(const QString& text);

}  // namespace toolkit
