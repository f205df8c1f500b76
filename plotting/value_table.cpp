// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/value_table.h"

#include <cmath>

#include "plotting/curve_value.h"
#include "toolkit/text_file.h"

namespace plotting {

namespace {

// The decimals that tell the x values of the range apart: those of the step, and of from.
int xDecimals(const TableRange& range) {
    int decimals = 0;
    for (double value : {range.step, range.from}) {
        // Raises d until value times 10^d is whole: 0.25 gives 0.25, 2.5, 25, so d ends at 2. The
        // tolerance absorbs binary rounding, and the cap of 10 ends the search for a step such as
        // 1/3.
        int d = 0;
        while (d < 10 && std::abs(value * std::pow(10.0, d) - std::round(value * std::pow(10.0, d))) >
                             1e-9 * std::max(1.0, std::abs(value * std::pow(10.0, d))))
            ++d;
        // The larger count wins: from 0.5 in steps of 1 still needs one decimal.
        decimals = std::max(decimals, d);
    }
    return decimals;
}

QString yNumber(double y, Digits digits) {
    QString text = numberText(y, 6, digits);
    const QChar point = digits == Digits::ArabicIndic ? QChar(0x066B) : QChar(u'.');
    const QChar zero = digits == Digits::ArabicIndic ? QChar(0x0660) : QChar(u'0');
    // Only zeros after a point may go; without this test 100 would shrink to 1.
    if (text.contains(point)) {
        while (text.endsWith(zero)) text.chop(1);
        if (text.endsWith(point)) text.chop(1);
    }
    // A tiny negative value that rounds to zero would otherwise show as minus zero.
    if (text == QStringLiteral("-") + zero) text = zero;
    return text;
}

// The table's text with the given separator and line end, numbers in the digits 0-9.
QString delimited(const std::vector<TableRow>& rows, const TableRange& range, QChar separator,
                  const QString& lineEnd) {
    // Cells are joined without quoting, so no header or number may contain the separator or a line
    // break.
    QString text = tableXHeader() + separator + tableYHeader() + lineEnd;
    for (const TableRow& row : rows) {
        text += tableXText(row.x, range, Digits::European) + separator +
                tableYText(row.y, Digits::European) + lineEnd;
    }
    return text;
}

}  // namespace

TableRange defaultTableRange(const GraphFrame& frame) {
    TableRange range;
    // Without a positive unit there is nothing to divide by, so the default range stands.
    if (frame.UnitX <= 0) return range;
    // With OriginX 200, UnitX 40 and AreaWidth 400, from is ceil(-5) = -5 and to is floor(199 /
    // 40) = 4.
    range.from = std::ceil(double(0 - frame.OriginX) / frame.UnitX);
    range.to = std::floor(double(frame.AreaWidth - 1 - frame.OriginX) / frame.UnitX);
    range.step = 1.0;
    // When no whole number lies in view, ceil lands above floor; this leaves a single row instead
    // of an invalid range.
    if (range.to < range.from) range.to = range.from;
    return range;
}

std::optional<long long> tableRowCount(const TableRange& range) {
    if (!std::isfinite(range.from) || !std::isfinite(range.to) || !std::isfinite(range.step)) return {};
    if (!(range.step > 0) || range.to < range.from) return {};
    const double steps = (range.to - range.from) / range.step;
    // Also rejects an overflow to infinity, and keeps the cast below within long long.
    if (!(steps < 1e15)) return {};
    // 0.3 / 0.1 comes out just under 3; the small allowance lifts it to 3, and the added 1 counts
    // the row at from.
    return static_cast<long long>(std::floor(steps + 1e-6)) + 1;
}

QString tableRangeProblem(const TableRange& range) {
    const std::optional<long long> count = tableRowCount(range);
    if (!count) return QStringLiteral("يجب أن تكون الخطوة موجبة وأن تكون \"إلى\" بعد \"من\"");
    if (*count > kMaxTableRows)
        return QStringLiteral("الجدول أطول من %1 سطر: كبّر الخطوة أو ضيّق المدى").arg(kMaxTableRows);
    return {};
}

std::vector<TableRow> tableRows(const Curve& curve, const GraphFrame& frame, const TableRange& range) {
    std::vector<TableRow> rows;
    if (!tableRangeProblem(range).isEmpty()) return rows;
    // The check above guarantees a count, and one small enough to reserve.
    const long long count = *tableRowCount(range);
    CurveValues values(curve, frame);
    rows.reserve(count);
    for (long long k = 0; k < count; ++k) {
        // Each x from the start, so that the steps' rounding does not add up.
        const double x = range.from + k * range.step;
        // A point without a value still gets its row, with y empty.
        rows.push_back({x, values.valueAt(x)});
    }
    return rows;
}

QString tableXHeader() { return QStringLiteral("س"); }
QString tableYHeader() { return QStringLiteral("ع"); }
QString undefinedValueText() { return QStringLiteral("غير معرّفة"); }

QString tableXText(double x, const TableRange& range, Digits digits) {
    return numberText(x, xDecimals(range), digits);
}

QString tableYText(std::optional<double> y, Digits digits) {
    if (!y) return undefinedValueText();
    return yNumber(*y, digits);
}

QString tableTabText(const std::vector<TableRow>& rows, const TableRange& range) {
    return delimited(rows, range, u'\t', QStringLiteral("\n"));
}

QByteArray tableCsvBytes(const std::vector<TableRow>& rows, const TableRange& range) {
    return QByteArray("\xEF\xBB\xBF") + delimited(rows, range, u',', QStringLiteral("\r\n")).toUtf8();
}

void saveTableCsv(const QString& path, const std::vector<TableRow>& rows, const TableRange& range) {
    // The bytes must outlive the write, which gets only a view of them.
    const QByteArray bytes = tableCsvBytes(rows, range);
    toolkit::TextWriter writer(path);
    writer.writeBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    writer.close();
}

}  // namespace plotting
