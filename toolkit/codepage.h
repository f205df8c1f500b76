// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <map>
#include <string>
#include <string_view>

namespace toolkit {

// The boundary between the program's Unicode text and the formula engine's single-byte
// code page 1256 ("windows-1256", as Qt's ICU codec has it).
//
// Pupils type Arabic-Indic digits (U+0660..U+0669, U+06F0..U+06F9) and the Arabic decimal
// separator U+066B; the code page has none of them, so they become "0".."9" and ".".
// A character the code page cannot hold becomes a stand-in byte outside the formula
// language, so the checker refuses it; the boundary remembers which character each
// stand-in replaced, and decode() shows that character again in the checker's message.
class CodePageBoundary {
public:
    std::string encode(const QString& text);
    QString decode(std::string_view bytes) const;

private:
    std::map<unsigned char, char32_t> standIns_;
};

// Plain conversions for files and captions: no digit folding, no stand-ins; a character
// the code page lacks becomes "?".
std::string toCodePage(const QString& text);
QString fromCodePage(std::string_view bytes);

}  // namespace toolkit
