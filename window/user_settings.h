// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "formula/standard.h"

namespace window {

// The organisation name the user's settings are filed under; main() sets it on the
// application, beside the application name toolkit::setUpArabicApplication gives. On Linux
// the settings then live in ~/.config/zulvano/zulvano.conf.
inline constexpr char SettingsOrganization[] = "zulvano";

// The choices that last from one run to the next, kept by QSettings in the user's own
// settings (native format). This class alone knows their keys and their defaults; the colour
// grid keeps its own file, colors.yyy.
//
//     key               values                 default
//     arithmetic        "standard", "legacy"   standard
//     printActualSize   "true", "false"        false (the picture fills the page)
//     printBlackOnWhite "true", "false"        false (the print in the picture's colours)
//     aids/<name>       "true", "false"        as the caller says (the graph's on-screen aids)
//     lineWidth         "1", "2", "3"          1 (the curves' lines, in pixels)
//
// A value this version does not know (a damaged or hand-edited file) reads as the default.
// A choice that cannot be written is simply not remembered: the program works on with it.
class UserSettings {
public:
    formula::Arithmetic arithmetic() const;
    void setArithmetic(formula::Arithmetic arithmetic);
    // Whether a print keeps one printer dot per pixel instead of filling the page.
    bool printActualSize() const;
    void setPrintActualSize(bool actualSize);
    // Whether the graph is printed black on white, for photocopies.
    bool printBlackOnWhite() const;
    void setPrintBlackOnWhite(bool blackOnWhite);

    // Whether an on-screen aid of the graph (numbers on the axes, grid lines...) is shown.
    bool aid(const char* name, bool fallback) const;
    void setAid(const char* name, bool shown);
    // The width of the curves' lines, 1 to 3 pixels.
    int lineWidth() const;
    void setLineWidth(int width);
};

}  // namespace window
