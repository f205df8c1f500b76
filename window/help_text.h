// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace window {

// The help panel's text, in Arabic: a dedication, what the program does, the rules of the
// formula notation, its two arithmetics, examples, and notes on the controls. Fifty-nine
// lines joined by line ends; the last line is empty, so the text ends with a line end.
QString helpText();

}  // namespace window
