// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/decimal_text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

#include "formula/errors.h"

namespace formula {

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000};

// Writes the decimal digits of n.
template <typename Unsigned>
void appendDigits(std::string& out, Unsigned n, int minimumWidth) {
    char buffer[48];
    int len = 0;
    do {
        buffer[len++] = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    } while (n != 0);
    while (len < minimumWidth) buffer[len++] = '0';
    while (len > 0) out.push_back(buffer[--len]);
}

// Plain positional notation with a fixed number of decimals, rounded half away from zero.
// Below 2^40 the value times 10^decimals is exact in extended precision (a 40-bit
// significand times at most 17 bits), so rounding that product is rounding the exact value;
// below 2^35 it is exact in a double too, which is quicker (see detail::scaledDigits).
// From 2^39 up every stored real is a whole number, below 2^127, so it converts exactly.
void appendFixed(std::string& out, StoredReal v, int decimals, bool plusSign) {
    const long double magnitude = std::fabs(v.extended());
    if (v.isNegative()) {
        out.push_back('-');
    } else if (plusSign) {
        out.push_back('+');
    }
    const std::uint64_t scale = kPowersOfTen[decimals];
    if (magnitude < 0x1p40L) {
        // The product is below 2^57: adding 0.5 is exact, and truncating rounds half up.
        const std::uint64_t scaled =
            magnitude < detail::kShortDecimalLimit
                ? detail::scaledDigits(std::fabs(v.toDouble()), static_cast<double>(scale))
                : static_cast<std::uint64_t>(magnitude * scale + 0.5L);
        appendDigits(out, scaled / scale, 1);
        out.push_back('.');
        appendDigits(out, scaled % scale, decimals);
    } else {
        appendDigits(out, static_cast<unsigned __int128>(magnitude), 1);
        out.push_back('.');
        out.append(static_cast<std::size_t>(decimals), '0');
    }
}

// Conversions must not follow the user's locale: a decimal comma would misread every number.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

long double parseWithStrtold(std::string_view text) {
    char buffer[64];
    std::string heap;
    const char* p = nullptr;
    if (text.size() < sizeof buffer) {
        text.copy(buffer, text.size());
        buffer[text.size()] = '\0';
        p = buffer;
    } else {
        heap.assign(text);
        p = heap.c_str();
    }
    return strtold_l(p, nullptr, cLocale());
}

}  // namespace

namespace detail {

// The digits as appendFixed finds them, divided back by one correctly rounded extended
// division, as readNumber reads them; from 2^40 up the value is whole and written exactly.
StoredReal decimalsMagnitudeExtended(StoredReal v, long double scale) {
    const long double magnitude = std::fabs(v.extended());
    if (magnitude >= 0x1p40L) return StoredReal::fromExtended(magnitude);
    const auto scaled = static_cast<std::uint64_t>(magnitude * scale + 0.5L);
    return StoredReal::fromExtended(static_cast<long double>(scaled) / scale);
}

}  // namespace detail

void appendTwoDecimals(std::string& out, StoredReal v) {
    appendFixed(out, v, 2, true);
}

void appendFiveDecimals(std::string& out, StoredReal v) {
    appendFixed(out, v, 5, false);
}

StoredReal readNumber(std::string_view text) {
    // The operand's number: [sign] digits [. digits]. Anything after it is ignored; a text
    // without a single digit (empty, a lone sign) reads as 0.
    std::size_t end = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    std::uint64_t integer = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c >= '0' && c <= '9') {
            if (digits < 19) integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return StoredReal();
    if (digits <= 13 && decimals <= 4) {
        // The same division in doubles gives the same stored real. The integer is exact;
        // without decimals so is the quotient; with them it is below 2^40 and, its
        // denominator being at most 10^4, either exactly on a halfway point between stored
        // reals (then a double holds it exactly) or at least 10^-4 of a stored unit from one,
        // farther than a double's rounding error of 2^-14 of a unit can move it.
        static constexpr double kShortPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4};
        const double magnitude = static_cast<double>(static_cast<std::int64_t>(integer)) /
                                 kShortPowers[decimals];
        return StoredReal::fromDouble(negative ? -magnitude : magnitude);
    }
    if (digits <= 19) {
        // Up to 19 digits the whole number is exact in extended precision, and so is the
        // power of ten, so one correctly rounded division gives what strtold gives.
        static constexpr long double kPowers[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L,
                                                  1e7L, 1e8L, 1e9L, 1e10L, 1e11L, 1e12L,
                                                  1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L,
                                                  1e19L};
        const long double magnitude = static_cast<long double>(integer) / kPowers[decimals];
        return StoredReal::fromExtended(negative ? -magnitude : magnitude);
    }
    return StoredReal::fromExtended(parseWithStrtold(text.substr(0, end)));
}

StoredReal readDecimal(std::string_view text) {
    return StoredReal::fromExtended(parseWithStrtold(text));
}

}  // namespace formula
