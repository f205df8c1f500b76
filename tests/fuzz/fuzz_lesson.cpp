// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the lesson reader: the input is the content of a ".zulvano" file. Whatever it
// holds, reading ends with a lesson or a reason, never both; a lesson read stays within its
// limits, and what the writer makes of it reads back as the same lesson.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sharing/lesson_file.h"

namespace {

bool withinLimits(const sharing::Lesson& l) {
    const auto unit = [](int u) {
        return u >= sharing::kLessonMinimumUnit && u <= sharing::kLessonMaximumUnit;
    };
    const auto cell = [](int c) { return c >= 0 && c <= 15; };
    if (!unit(l.unitX) || !unit(l.unitY) || !cell(l.lineColor) || !cell(l.backColor)) return false;
    if (l.speed < 0 || l.speed > 200) return false;
    if (l.curves.size() > std::size_t(sharing::kLessonMaximumCurves)) return false;
    for (const sharing::LessonCurve& c : l.curves) {
        if (!cell(c.color) || c.formula.size() > sharing::kLessonMaximumFormulaLength) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const sharing::LessonReading reading = sharing::readLesson(content);
    if (reading.lesson.has_value() == !reading.refusal.isEmpty()) std::abort();
    if (!reading.lesson) return 0;
    const sharing::Lesson& lesson = *reading.lesson;
    if (!withinLimits(lesson)) std::abort();

    const sharing::LessonReading again = sharing::readLesson(sharing::lessonBytes(lesson));
    if (!again.lesson) std::abort();
    const sharing::Lesson& back = *again.lesson;
    if (back.originX != lesson.originX || back.originY != lesson.originY ||
        back.unitX != lesson.unitX || back.unitY != lesson.unitY ||
        back.equalUnits != lesson.equalUnits || back.clear != lesson.clear ||
        back.mirror != lesson.mirror || back.whole != lesson.whole || back.speed != lesson.speed ||
        back.arithmetic != lesson.arithmetic || back.aids != lesson.aids ||
        back.lineColor != lesson.lineColor || back.backColor != lesson.backColor ||
        back.curves != lesson.curves || back.background.has_value() != lesson.background.has_value()) {
        std::abort();
    }
    if (lesson.background && *back.background != *lesson.background) std::abort();
    return 0;
}
