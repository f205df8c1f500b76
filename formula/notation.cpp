// SPDX-License-Identifier: GPL-3.0-or-later

#include "formula/notation.h"

#include <algorithm>
#include <cstdint>

namespace formula {

void RemoveSpaces(Text& text) {
    std::erase(text, ' ');
}

void InsertAndRemoveSpaces(Text& text, std::size_t position, std::string_view piece) {
    const std::size_t at = std::min(position == 0 ? 0 : position - 1, text.size());
    text.insert(at, piece);
    RemoveSpaces(text);
}

// Literally: find the leftmost occurrence, replace it, search again from the start.
// Done in one pass: the text is kept as an output string and a stack of characters still
// to look at. After a replacement the last (search length - 1) output characters and the
// replacement go back on the stack, since only an occurrence that overlaps them can be new;
// everything further left was already found free of occurrences. So the result is the same
// as restarting from the beginning, at linear cost on long texts.
void changeSt(std::string_view search, std::string_view replacement, Text& text) {
    if (search.empty() || text.size() < search.size()) return;
    Text out;
    out.reserve(text.size());
    Text todo(text.rbegin(), text.rend());  // the next character is todo.back()
    const auto startsHere = [&] {
        if (todo.size() < search.size()) return false;
        for (std::size_t k = 0; k < search.size(); ++k) {
            if (todo[todo.size() - 1 - k] != search[k]) return false;
        }
        return true;
    };
    while (!todo.empty()) {
        if (!startsHere()) {
            out.push_back(todo.back());
            todo.pop_back();
            continue;
        }
        todo.resize(todo.size() - search.size());
        const std::size_t keep = std::min(out.size(), search.size() - 1);
        Text again = out.substr(out.size() - keep);
        out.resize(out.size() - keep);
        again.append(replacement);
        todo.append(again.rbegin(), again.rend());
    }
    text = std::move(out);
}

void correct(Text& text) {
    changeSt("\xED(", "\xED\xDC\xDC(", text);      // ي(   -> يــ(
    changeSt("\xED\xDC(", "\xED\xDC\xDC(", text);  // يـ(  -> يــ(
    changeSt("\xCC\xC7(", "\xCC\xDC\xC7(", text);  // جا(  -> جـا(
    changeSt("\xE1\xDB(", "\xE1\xDC\xDB(", text);  // لغ(  -> لـغ(
}

void AppendTatweel(Text& text) {
    if (text.empty() || text.back() != ch::Tatweel) text.push_back(ch::Tatweel);
}

void EncodeFunctionNames(Text& text) {
    // Positions 1 .. L - 3 are scanned, L being the length before any replacement, and
    // each position refers to the text as it is after the earlier replacements (a name
    // moved forward by them is still found). The text is rebuilt in one pass: `out` is what
    // lies before the current position, text[r..] what lies from it on.
    const std::size_t originalLength = text.size();
    if (originalLength <= 3) return;
    Text out;
    out.reserve(originalLength);
    std::size_t r = 0;
    while (out.size() + 3 < originalLength && r < text.size()) {
        char code = 0;
        if (text.size() - r >= 3) {
            const std::string_view three(text.data() + r, 3);
            for (const FunctionName& f : FunctionNameTable) {
                if (three == f.name) {
                    code = f.code;
                    break;
                }
            }
        }
        if (code != 0) {
            out.push_back(code);
            r += 3;
        } else {
            out.push_back(text[r]);
            r += 1;
        }
    }
    out.append(text, r, Text::npos);
    text = std::move(out);
}

namespace {

// Unicode code points of the bytes 0x80 .. 0xFF of code page 1256 (0x00 .. 0x7F are ASCII).
constexpr std::uint16_t kHighHalf[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::string cp1256FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0;
        std::size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else {
            len = (b & 0xF8) == 0xF0 ? 4 : 1;
            cp = 0xFFFD;
        }
        for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += len;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        const auto* hit = std::find(std::begin(kHighHalf), std::end(kHighHalf), cp);
        out.push_back(hit == std::end(kHighHalf)
                          ? '?'
                          : static_cast<char>(0x80 + (hit - std::begin(kHighHalf))));
    }
    return out;
}

std::string utf8FromCp1256(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) appendUtf8(out, cp1256CodePoint(c));
    return out;
}

char32_t cp1256CodePoint(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b < 0x80 ? char32_t{b} : char32_t{kHighHalf[b - 0x80]};
}

}  // namespace formula
