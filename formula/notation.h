// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

namespace formula {

// A formula is a string of single-byte characters of the Arabic code page 1256.
// Comments give positions counting from 1 (the first character is at 1); the code uses
// ordinary 0-based indices.
using Text = std::string;

// Bytes of the language that have no ASCII spelling.
namespace ch {
inline constexpr char Variable = '\xD3';  // "س"
inline constexpr char Tatweel = '\xDC';   // "ـ"
// Function codes: the one-character form each function name is coded into.
inline constexpr char Abs = '|';
inline constexpr char Cos = '\xCA';   // "ت"
inline constexpr char Sin = '\xCD';   // "ح"
inline constexpr char Sqrt = '\xD0';  // "ذ"
inline constexpr char Tan = '\xD9';   // "ظ"
inline constexpr char Atan = '\xDA';  // "ع"
inline constexpr char Ln = '\xE1';    // "ل"
inline constexpr char Exp = '\xED';   // "ي"
}  // namespace ch

// A set of byte values.
class CharSet {
public:
    constexpr CharSet() = default;
    constexpr CharSet(std::string_view members) {
        for (char c : members) bits_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool contains(char c) const { return bits_[static_cast<unsigned char>(c)]; }
    constexpr CharSet operator|(const CharSet& other) const {
        CharSet r;
        for (std::size_t i = 0; i < 256; ++i) r.bits_[i] = bits_[i] || other.bits_[i];
        return r;
    }
    constexpr std::size_t size() const {
        std::size_t n = 0;
        for (bool b : bits_) n += b;
        return n;
    }

private:
    std::array<bool, 256> bits_{};
};

inline constexpr CharSet DigitChars{"0123456789"};
inline constexpr CharSet OperatorChars{"*+-\\^"};
inline constexpr CharSet OpenBracketChars{"([{"};
inline constexpr CharSet CloseBracketChars{")]}"};
inline constexpr CharSet FunctionCodeChars{"|\xCA\xCD\xD0\xD9\xDA\xE1\xED"};
// Every character a coded formula may hold: the five sets above, "." and "س" (31 in all).
inline constexpr CharSet AllowedChars = DigitChars | OperatorChars | OpenBracketChars |
                                        CloseBracketChars | FunctionCodeChars | CharSet{".\xD3"};

struct FunctionName {
    std::string_view name;  // exactly three characters, as the chooser writes it
    char code;
};

// The eight names in the order they are matched: cosine, sine, logarithm, arctangent,
// exponential, tangent, square root, absolute value.
inline constexpr std::array<FunctionName, 8> FunctionNameTable{{
    {"\xCC\xCA\xC7", ch::Cos},   // جتا
    {"\xCC\xDC\xC7", ch::Sin},   // جـا
    {"\xE1\xDC\xDB", ch::Ln},    // لـغ
    {"\xD9\xE1\xDA", ch::Atan},  // ظلع
    {"\xED\xDC\xDC", ch::Exp},   // يــ
    {"\xD9\xDC\xC7", ch::Tan},   // ظـا
    {"\xCC\xD0\xD1", ch::Sqrt},  // جذر
    {"|||", ch::Abs},            // |||
}};

// Deletes every space.
void RemoveSpaces(Text& text);

// Puts piece before the character at position (1-based; length + 1 appends), then
// removes every space of the whole text.
void InsertAndRemoveSpaces(Text& text, std::size_t position, std::string_view piece);

// Replaces the leftmost occurrence of search, again and again, each time searching from
// the start of the new text, so an occurrence formed by a replacement and its neighbours
// is replaced too. replacement must not contain search, or this would never end.
void changeSt(std::string_view search, std::string_view replacement, Text& text);

// Brings the short written forms ي( يـ( جا( لغ( to the table's forms.
void correct(Text& text);

// Appends one tatweel unless the text already ends in one. The text must not be empty.
void AppendTatweel(Text& text);

// Replaces each function name of FunctionNameTable by its function code, scanning
// positions 1 .. L - 3 of the text's original length L.
void EncodeFunctionNames(Text& text);

// Converts UTF-8 text to code page 1256; a character the code page lacks becomes "?".
// For the engine's own Arabic literals and for tests; the program's input goes through
// the toolkit's code-page boundary instead.
std::string cp1256FromUtf8(std::string_view utf8);
// And back, for diagnostics.
std::string utf8FromCp1256(std::string_view bytes);
// The Unicode character a byte of code page 1256 stands for.
char32_t cp1256CodePoint(char byte);

}  // namespace formula
