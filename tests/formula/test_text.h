// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Tests write formulas and messages in readable UTF-8 and convert them here.

#include <string>
#include <string_view>
#include <vector>

#include "formula/notation.h"

namespace formula_test {

inline std::string cp(std::string_view utf8) {
    return formula::cp1256FromUtf8(utf8);
}

inline std::string utf8(std::string_view bytes) {
    return formula::utf8FromCp1256(bytes);
}

inline std::vector<std::string> utf8(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(utf8(s));
    return out;
}

}  // namespace formula_test
