// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/codepage.h"

#include <QList>
#include <array>
#include <unordered_map>

namespace toolkit {

namespace {

// The characters of bytes 0x80 to 0xFF; the lower half is ASCII. This is what Qt's ICU
// codec "windows-1256" gives (the toolkit's tests compare them), without opening ICU's
// converter at the start.
constexpr std::array<char16_t, 128> UpperHalf{
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,  // 0x88
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,  // 0x98
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,  // 0xB8
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,  // 0xC0
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,  // 0xC8
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,  // 0xD0
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,  // 0xD8
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,  // 0xE8
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,  // 0xF0
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,  // 0xF8
};

// The code page in both directions.
struct CodePageTable {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;

    CodePageTable() {
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = b < 0x80 ? char32_t(b) : char32_t(UpperHalf[b - 0x80]);
            toUnicode[b] = cp;
            fromUnicode.emplace(cp, static_cast<unsigned char>(b));
        }
    }
};

const CodePageTable& table() {
    static const CodePageTable t;
    return t;
}

// Bytes that can stand in for a character the code page lacks: symbols that are neither in
// the formula language nor letters of a function name. Not a control character, the no-break
// space (0xA0) or a joiner (0x9D, 0x9E) either: the checker names those in words, as a space
// or an invisible character with its code, where a stand-in must show the character it
// replaced.
std::vector<unsigned char> standInCandidates() {
    std::vector<unsigned char> out;
    for (int b = 0x80; b <= 0xBF; ++b) {
        if (b != 0x9D && b != 0x9E && b != 0xA0) out.push_back(static_cast<unsigned char>(b));
    }
    return out;
}

char32_t foldDigit(char32_t cp) {
    if (cp >= 0x0660 && cp <= 0x0669) return U'0' + (cp - 0x0660);
    if (cp >= 0x06F0 && cp <= 0x06F9) return U'0' + (cp - 0x06F0);
    if (cp == 0x066B) return U'.';
    return cp;
}

}  // namespace

std::string CodePageBoundary::encode(const QString& text) {
    const auto& t = table();
    standIns_.clear();
    const QList<uint> codePoints = text.toUcs4();

    std::array<bool, 256> used{};
    for (const uint raw : codePoints) {
        const auto it = t.fromUnicode.find(foldDigit(raw));
        if (it != t.fromUnicode.end()) used[it->second] = true;
    }
    std::vector<unsigned char> free;
    for (const unsigned char b : standInCandidates()) {
        if (!used[b]) free.push_back(b);
    }

    std::map<char32_t, unsigned char> assigned;
    std::string out;
    out.reserve(static_cast<std::size_t>(codePoints.size()));
    for (const uint raw : codePoints) {
        const char32_t cp = foldDigit(raw);
        const auto it = t.fromUnicode.find(cp);
        if (it != t.fromUnicode.end()) {
            out.push_back(static_cast<char>(it->second));
            continue;
        }
        auto a = assigned.find(cp);
        if (a == assigned.end()) {
            // More distinct foreign characters than free stand-ins: the last one is shared,
            // and shows the first character it stood for.
            const unsigned char b = free.empty() ? 0xBF : free.front();
            if (free.size() > 1) free.erase(free.begin());
            a = assigned.emplace(cp, b).first;
            standIns_.emplace(b, cp);
        }
        out.push_back(static_cast<char>(a->second));
    }
    return out;
}

QString CodePageBoundary::decode(std::string_view bytes) const {
    const auto& t = table();
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const auto it = standIns_.find(b);
        const char32_t cp = it != standIns_.end() ? it->second : t.toUnicode[b];
        // The code page is all in the Basic Multilingual Plane; a stand-in may not be.
        if (QChar::requiresSurrogates(cp)) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(static_cast<char16_t>(cp)));
        }
    }
    return out;
}

std::string toCodePage(const QString& text) {
    const auto& t = table();
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const uint cp : text.toUcs4()) {
        const auto it = t.fromUnicode.find(cp);
        out.push_back(it != t.fromUnicode.end() ? static_cast<char>(it->second) : '?');
    }
    return out;
}

QString fromCodePage(std::string_view bytes) {
    const CodePageBoundary plain;
    return plain.decode(bytes);
}

}  // namespace toolkit
