// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/codepage.h"

#include <QList>
#include <QStringDecoder>
#include <array>
#include <unordered_map>

namespace toolkit {

namespace {

// The code page in both directions, read once from Qt's codec.
struct CodePageTable {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;

    CodePageTable() {
        QStringDecoder decoder("windows-1256", QStringDecoder::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            const char32_t cp = s.isEmpty() ? U'\uFFFD' : s.at(0).unicode();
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
