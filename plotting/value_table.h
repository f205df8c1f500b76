// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "plotting/axis_labels.h"
#include "plotting/curve.h"
#include "plotting/frame.h"

namespace plotting {

// A table of values has at most this many rows.
inline constexpr int kMaxTableRows = 10000;

// The x values of a table: from, from + step, ... up to to.
struct TableRange {
    double from = -5.0;
    double to = 5.0;
    double step = 1.0;
};

// The range a table starts with: the x range the frame shows, in unit steps (the whole
// numbers inside it).
TableRange defaultTableRange(const GraphFrame& frame);

// The number of rows of the range (a value within a millionth of a step of `to` counts
// as reaching it), or empty when the range has none: a step that is not a positive number,
// `to` before `from`, or a bound that is not a number.
std::optional<long long> tableRowCount(const TableRange& range);

// The message for a range that cannot be tabulated, or an empty text when it can: a range
// without rows, or one of more than kMaxTableRows rows.
QString tableRangeProblem(const TableRange& range);

struct TableRow {
    double x = 0.0;
    std::optional<double> y;  // empty where the curve has no value
};

// The rows of the curve's table, its values by the curve's own arithmetic (and its whole
// part with "صحيح"); empty when tableRangeProblem() is not. The frame matters to the first
// version's arithmetic only.
std::vector<TableRow> tableRows(const Curve& curve, const GraphFrame& frame, const TableRange& range);

// The two columns' headers.
QString tableXHeader();  // "س"
QString tableYHeader();  // "ع"
// What a cell shows where the curve has no value: "غير معرّفة".
QString undefinedValueText();

// The cells of a row as the table shows them: x with the decimals its step needs, y with up
// to six decimals without trailing zeros, in the digits chosen.
QString tableXText(double x, const TableRange& range, Digits digits);
QString tableYText(std::optional<double> y, Digits digits);

// The table as tab-separated text for the clipboard, a header line and a line a row ending
// with LF, numbers in the digits 0-9 with a point, so that a spreadsheet pasting it reads two
// columns of numbers.
QString tableTabText(const std::vector<TableRow>& rows, const TableRange& range);

// The table as a CSV file: UTF-8 with a byte order mark (so that spreadsheet programs read
// the Arabic header as such), lines ending with CR LF, numbers as in tableTabText.
QByteArray tableCsvBytes(const std::vector<TableRow>& rows, const TableRange& range);

// Writes tableCsvBytes to the file through the safe writer (toolkit/text_file.h): nothing
// reaches the file unless all of it is written. Raises ToolkitError when it cannot.
void saveTableCsv(const QString& path, const std::vector<TableRow>& rows, const TableRange& range);

}  // namespace plotting
