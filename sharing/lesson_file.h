// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "formula/standard.h"

namespace sharing {

// A lesson file (".zulvano"): UTF-8 JSON that keeps a prepared graph to open again,
//
//   {"format": "zulvano-lesson", "version": 1,
//    "frame": {"originX": 0.5, "originY": 0.5, "unitX": 40, "unitY": 40, "equalUnits": true},
//    "options": {"clear": true, "mirror": false, "whole": false, "speed": 200,
//                "arithmetic": "standard", "aids": {"axisNumbers": true, ...}},
//    "colors": {"line": 14, "back": 1},
//    "curves": [{"formula": "جـا(س)", "color": 14, "mirror": false, "whole": false,
//                "visible": true}],
//    "background": "<PNG, base64>"}           (only when the teacher chose to keep it)
//
// The origin is a fraction of the drawing area's width and height, so that the lesson opens
// alike on another screen; the units are pixels per unit, as the unit boxes show them;
// colours are cells 0..15 of the colour grid. Keys this version does not know are ignored.

struct LessonCurve {
    QString formula;  // as typed
    int color = 11;  // yellow, as the program starts
    bool mirror = false;
    bool whole = false;
    bool visible = true;
    int width = 1;  // the lines' width in pixels, 1 to 3 (may be left out of the file)

    friend bool operator==(const LessonCurve&, const LessonCurve&) = default;
};

struct Lesson {
    double originX = 0.5;
    double originY = 0.5;
    int unitX = 40;
    int unitY = 40;
    bool equalUnits = true;
    bool clear = true;
    bool mirror = false;
    bool whole = false;
    int speed = 200;
    formula::Arithmetic arithmetic = formula::Arithmetic::Standard;
    std::map<QString, bool> aids;  // the window's on-screen aids by name
    int lineColor = 11;  // yellow on blue, as the program starts
    int backColor = 12;
    std::vector<LessonCurve> curves;
    std::optional<QImage> background;
};

inline constexpr char kLessonFormat[] = "zulvano-lesson";
inline constexpr int kLessonVersion = 1;
// The largest lesson file read (a background picture makes it large).
inline constexpr qint64 kLessonByteLimit = 32 * 1024 * 1024;
// Limits of the values a lesson may hold.
inline constexpr int kLessonMinimumUnit = 2;
inline constexpr int kLessonMaximumUnit = 2000;
inline constexpr double kLessonOriginLimit = 100.0;  // fractions of the area, either way
inline constexpr int kLessonMaximumCurves = 100;
inline constexpr int kLessonMaximumFormulaLength = 1000;

// The lesson in a file's bytes, or the Arabic reason it is refused (bad JSON, another
// format, a newer version, a value of the wrong type or out of range). Never throws.
struct LessonReading {
    std::optional<Lesson> lesson;
    QString refusal;
};
LessonReading readLesson(const QByteArray& bytes);

// The file's bytes for a lesson.
QByteArray lessonBytes(const Lesson& lesson);

// Reads a lesson file the user chose (at most kLessonByteLimit bytes are read) and raises
// toolkit::ToolkitError with one Arabic text naming the file when it cannot be read or is
// refused.
Lesson readLessonFile(const QString& path);
// Writes a lesson through the safe writer; raises toolkit::ToolkitError on failure, the old
// file left as it was.
void writeLessonFile(const QString& path, const Lesson& lesson);

}  // namespace sharing
