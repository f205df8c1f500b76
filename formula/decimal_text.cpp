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
// significand times at most 17 bits), so rounding that product is rounding the exact value.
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
        const auto scaled = static_cast<std::uint64_t>(std::round(magnitude * scale));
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
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    bool digits = false;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
        digits = true;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
            digits = true;
        }
    }
    if (!digits) return StoredReal();
    return StoredReal::fromExtended(parseWithStrtold(text.substr(0, end)));
}

StoredReal readDecimal(std::string_view text) {
    return StoredReal::fromExtended(parseWithStrtold(text));
}

}  // namespace formula
