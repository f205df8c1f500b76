// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>

#include "formula/standard.h"

namespace sharing {

// What the command line asks for.
struct CommandLine {
    enum class Action {
        Window,      // the window, with a lesson or formulas to start with
        Export,      // draw to a file without a window and end
        Help,
        Version,
        UsageError,  // bad options: the usage is printed and the program ends with 2
    };
    Action action = Action::Window;
    QString error;  // for UsageError: what was wrong, in Arabic, " / ", then in English

    QString lesson;        // FILE.zulvano, or --lesson
    QStringList formulas;  // each --formula, as typed
    QString exportPath;    // --export
    QSize size{800, 600};  // --size, the drawing area's pixels
    std::optional<QPoint> origin;  // --origin, the origin's pixel (default: the middle)
    std::optional<QSize> units;    // --units, pixels per unit (default: 40)
    std::optional<formula::Arithmetic> arithmetic;
    bool mirror = false;   // --mirror
    bool integer = false;  // --integer
    // --self-test: the window on Qt's offscreen platform, ended with 0 once it is painted (a
    // check that an installed program starts).
    bool selfTest = false;

    // Help, the version, an export and a usage error are all done without a display.
    bool needsDisplay() const { return action == Action::Window; }
};

// Reads the program's arguments (the program's name first). Qt's own options for the
// window (-platform, -display, -style, ...) are let through for the window to take. An
// option that takes one value (--export, --size, --lesson, ...) or the lesson file given
// twice is a usage error; --formula may be given any number of times, and a switch given
// twice is on.
CommandLine parseCommandLine(const QStringList& arguments);

// "zulvano 1.2.3".
QString versionText();
// The help, in Arabic and in English.
QString helpText();
// One line in Arabic and English saying how the program is called.
QString usageLine();

// The colour of a cell of the 16-colour grid (0 .. 15).
using Palette = std::function<QColor(int index)>;

// Does what a command line that needs no display asks and returns the exit code: 0 when
// it was done, 1 when a formula was refused (its boxes on `err`, no file written) or a
// lesson or the output file failed, 2 for a usage error. What it prints of a formula, a file
// name or a value the user gave shows the characters that would act unseen on a terminal by
// their codes (toolkit::visibleText). An export needs a QGuiApplication (fonts) made before
// the call, on any platform: the program makes it on Qt's offscreen platform, so that an
// export never needs a display.
int runWithoutWindow(const CommandLine& command, const Palette& palette, std::FILE* out,
                     std::FILE* err);

}  // namespace sharing
