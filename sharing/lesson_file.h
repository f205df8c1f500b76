// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "formula/standard.h"
#include "plotting/view_zoom.h"

namespace sharing {

// A lesson file (".zulvano"): UTF-8 JSON that keeps a prepared graph to open again,
//
//   {"format": "zulvano-lesson", "version": 1,
//    "frame": {"originX": 0.5, "originY": 0.5, "unitX": 40, "unitY": 40, "equalUnits": true},
//    "options": {"clear": true, "mirror": false, "whole": false, "speed": 200,
//                "arithmetic": "standard", "aids": {"axisNumbers": true, ...}},
//    "colors": {"line": 14, "back": 1},
//    "curves": [{"formula": "جـا(س)", "color": 14, "mirror": false, "whole": false,
//                "visible": true, "width": 1}],
//    "background": "<PNG, base64>"}           (only when the teacher chose to keep it)
//
// The origin is a fraction of the drawing area's width and height, so that the lesson opens
// alike on another screen; the units are pixels per unit, as the unit boxes show them;
// colours are cells 0..15 of the colour grid. Keys this version does not know are ignored.
//
// Every lesson the window can save opens again: the limits below hold everything the window
// reaches (see each one), and the writer refuses, before it writes, what the reader would
// refuse (lessonFileBytes).
//
// Versions. A reader ignores the keys it does not know and refuses a file of a later version
// than its own with a box that says so ("الدرس محفوظ بنسخة أحدث من البرنامج"). So, for every
// change to come:
// - A key may be added within version 1 only when a reader that ignores it still shows the
//   lesson right (the same curves on the same frame, in the same colours).
// - Any other change (a key without which the lesson would show wrongly, another meaning or
//   unit for a key already there) makes the writer write version 2, which the readers of
//   version 1 refuse with that box instead of showing the lesson wrongly.
// - "formula" always holds the formula as the user typed it (the window writes the short
//   forms of function names out in full, as it shows them), never a form made from it for the
//   engine or for another notation; a "notation" key may say in which notation it is typed.
// - Each change that touches the lesson says here which keys it adds and under which
//   version.
// Keys added since the first lesson: curves[].width (version 1; a reader that ignores it
// draws the curves one pixel wide, as they were drawn before widths could be chosen), and
// curves[].arithmetic (version 1: each curve keeps the arithmetic it was drawn with; a reader
// that ignores it works every curve out in the lesson's options.arithmetic, as before). The
// limits of the units and the origin were widened within version 1 to what the window
// reaches; no key was added for it.

struct LessonCurve {
    QString formula;  // as typed
    int color = 11;  // yellow, as the program starts
    bool mirror = false;
    bool whole = false;
    bool visible = true;
    int width = 1;  // the lines' width in pixels, 1 to 3 (may be left out of the file)
    // The arithmetic the curve is worked out in; none: the lesson's own.
    std::optional<formula::Arithmetic> arithmetic = std::nullopt;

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
// The largest lesson file read or written (a background picture makes it large).
inline constexpr qint64 kLessonByteLimit = 32 * 1024 * 1024;
// Limits of the values a lesson may hold.
// The unit boxes go from 2 up to half the drawing area's shorter side, and Qt makes no widget
// larger than 2^24 - 1 pixels.
inline constexpr int kLessonMinimumUnit = 2;
inline constexpr int kLessonMaximumUnit = 1 << 23;
// In fractions of the area, either way: a zoom takes the origin up to
// plotting::kFarthestOrigin pixels away, and the area is at least one pixel.
inline constexpr double kLessonOriginLimit = plotting::kFarthestOrigin;
// As many curves as a drawing holds (plotting::kMaximumCurves).
inline constexpr int kLessonMaximumCurves = 100;
// A drawn formula has at most 252 characters.
inline constexpr int kLessonMaximumFormulaLength = 1000;

// The lesson in a file's bytes, or the Arabic reason it is refused (bad JSON, another
// format, a newer version, a value of the wrong type, a value past its limit, which the
// reason names). A background is decoded within the limit of an opened picture
// (toolkit::PictureByteLimit). Never throws.
struct LessonReading {
    std::optional<Lesson> lesson;
    QString refusal;
};
LessonReading readLesson(const QByteArray& bytes);

// The file's bytes for a lesson, whatever its values.
QByteArray lessonBytes(const Lesson& lesson);

// The origin's pixel along one axis, for a lesson's fraction on an area of `areaSize`
// pixels, held within plotting::kFarthestOrigin: a far origin saved on a small area and
// opened on a large one would otherwise go past what a view reaches.
int lessonOriginPixel(double fraction, int areaSize);

// A lesson made ready to write: the file's bytes, or the Arabic reason it cannot be written
// so that it opens again (the reason the reader would give, or a file larger than
// kLessonByteLimit, which `tooLarge` marks and the reason names).
struct LessonFileBytes {
    QByteArray bytes;
    QString refusal;
    bool tooLarge = false;
};
LessonFileBytes lessonFileBytes(const Lesson& lesson);

// Reads a lesson file the user chose (at most kLessonByteLimit bytes are read) and raises
// toolkit::ToolkitError with one Arabic text naming the file when it cannot be read or is
// refused.
Lesson readLessonFile(const QString& path);
// Writes a lesson through the safe writer; raises toolkit::ToolkitError with one Arabic text
// naming the file when the lesson is refused (lessonFileBytes) or the writing fails, the old
// file left as it was.
void writeLessonFile(const QString& path, const Lesson& lesson);
void writeLessonFile(const QString& path, const LessonFileBytes& file);

}  // namespace sharing
