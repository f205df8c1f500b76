// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/lesson_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <memory>

#include "toolkit/error.h"
#include "toolkit/file_access.h"
#include "toolkit/formula_display.h"
#include "toolkit/text_file.h"

namespace sharing {

namespace {

// A value that refuses the file: the Arabic reason, naming the key.
struct Refused {
    QString reason;
};

QString badValueText(const QString& key) {
    return QStringLiteral("قيمة غير صالحة للمفتاح %1").arg(toolkit::isolatedPath(key));
}

QJsonValue member(const QJsonObject& object, const char* key, const QString& path) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        throw Refused{QStringLiteral("المفتاح %1 ناقص").arg(toolkit::isolatedPath(path + QLatin1String(key)))};
    }
    return value;
}

QJsonObject objectAt(const QJsonObject& object, const char* key, const QString& path) {
    const QJsonValue value = member(object, key, path);
    if (!value.isObject()) throw Refused{badValueText(path + QLatin1String(key))};
    return value.toObject();
}

bool boolAt(const QJsonObject& object, const char* key, const QString& path) {
    const QJsonValue value = member(object, key, path);
    if (!value.isBool()) throw Refused{badValueText(path + QLatin1String(key))};
    return value.toBool();
}

int intAt(const QJsonObject& object, const char* key, const QString& path, int minimum,
          int maximum) {
    const QJsonValue value = member(object, key, path);
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(number) || number != std::floor(number) ||
        number < minimum || number > maximum) {
        throw Refused{badValueText(path + QLatin1String(key))};
    }
    return static_cast<int>(number);
}

double fractionAt(const QJsonObject& object, const char* key, const QString& path) {
    const QJsonValue value = member(object, key, path);
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(number) || std::abs(number) > kLessonOriginLimit) {
        throw Refused{badValueText(path + QLatin1String(key))};
    }
    return number;
}

QString stringAt(const QJsonObject& object, const char* key, const QString& path) {
    const QJsonValue value = member(object, key, path);
    if (!value.isString()) throw Refused{badValueText(path + QLatin1String(key))};
    return value.toString();
}

Lesson lessonOf(const QJsonObject& root) {
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kLessonFormat)) {
        throw Refused{QStringLiteral("ليس ملف درس")};
    }
    const int version = intAt(root, "version", QString(), 1, std::numeric_limits<int>::max());
    if (version > kLessonVersion) {
        throw Refused{QStringLiteral("الدرس محفوظ بنسخة أحدث من البرنامج (الإصدار %1)").arg(version)};
    }
    Lesson lesson;
    const QJsonObject frame = objectAt(root, "frame", QString());
    const QString f = QStringLiteral("frame.");
    lesson.originX = fractionAt(frame, "originX", f);
    lesson.originY = fractionAt(frame, "originY", f);
    lesson.unitX = intAt(frame, "unitX", f, kLessonMinimumUnit, kLessonMaximumUnit);
    lesson.unitY = intAt(frame, "unitY", f, kLessonMinimumUnit, kLessonMaximumUnit);
    lesson.equalUnits = boolAt(frame, "equalUnits", f);

    const QJsonObject options = objectAt(root, "options", QString());
    const QString o = QStringLiteral("options.");
    lesson.clear = boolAt(options, "clear", o);
    lesson.mirror = boolAt(options, "mirror", o);
    lesson.whole = boolAt(options, "whole", o);
    lesson.speed = intAt(options, "speed", o, 0, 200);
    const QString arithmetic = stringAt(options, "arithmetic", o);
    if (arithmetic == QLatin1String("standard")) {
        lesson.arithmetic = formula::Arithmetic::Standard;
    } else if (arithmetic == QLatin1String("legacy")) {
        lesson.arithmetic = formula::Arithmetic::Legacy;
    } else {
        throw Refused{badValueText(o + QLatin1String("arithmetic"))};
    }
    if (options.contains(QLatin1String("aids"))) {
        const QJsonObject aids = objectAt(options, "aids", o);
        for (auto it = aids.begin(); it != aids.end(); ++it) {
            if (!it.value().isBool()) throw Refused{badValueText(o + QLatin1String("aids.") + it.key())};
            lesson.aids[it.key()] = it.value().toBool();
        }
    }

    const QJsonObject colors = objectAt(root, "colors", QString());
    lesson.lineColor = intAt(colors, "line", QStringLiteral("colors."), 0, 15);
    lesson.backColor = intAt(colors, "back", QStringLiteral("colors."), 0, 15);

    const QJsonValue curves = member(root, "curves", QString());
    if (!curves.isArray() || curves.toArray().size() > kLessonMaximumCurves) {
        throw Refused{badValueText(QStringLiteral("curves"))};
    }
    for (const QJsonValue& item : curves.toArray()) {
        const QString c = QStringLiteral("curves[%1].").arg(lesson.curves.size());
        if (!item.isObject()) throw Refused{badValueText(c.chopped(1))};
        const QJsonObject curve = item.toObject();
        LessonCurve read;
        read.formula = stringAt(curve, "formula", c);
        if (read.formula.size() > kLessonMaximumFormulaLength) {
            throw Refused{badValueText(c + QLatin1String("formula"))};
        }
        read.color = intAt(curve, "color", c, 0, 15);
        read.mirror = boolAt(curve, "mirror", c);
        read.whole = boolAt(curve, "whole", c);
        read.visible = boolAt(curve, "visible", c);
        if (curve.contains(QLatin1String("width"))) read.width = intAt(curve, "width", c, 1, 3);
        lesson.curves.push_back(read);
    }

    if (root.contains(QLatin1String("background"))) {
        const QJsonValue value = root.value(QLatin1String("background"));
        const QByteArray png = QByteArray::fromBase64(value.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        QImage picture;
        if (!value.isString() || !png.startsWith("\x89PNG\r\n\x1a\n") ||
            !picture.loadFromData(png, "PNG") || picture.isNull()) {
            throw Refused{badValueText(QStringLiteral("background"))};
        }
        lesson.background = picture.convertToFormat(QImage::Format_RGB32);
    }
    return lesson;
}

QString lessonError(const QString& path, const QString& reason) {
    return QStringLiteral("لا يمكن فتح الدرس %1: %2").arg(toolkit::isolatedPath(QFileInfo(path).fileName()), reason);
}

}  // namespace

LessonReading readLesson(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return {std::nullopt, QStringLiteral("الملف ليس نص JSON سليماً")};
    }
    try {
        return {lessonOf(document.object()), QString()};
    } catch (const Refused& refused) {
        return {std::nullopt, refused.reason};
    }
}

QByteArray lessonBytes(const Lesson& lesson) {
    QJsonObject aids;
    for (const auto& [name, shown] : lesson.aids) aids.insert(name, shown);
    QJsonArray curves;
    for (const LessonCurve& curve : lesson.curves) {
        curves.append(QJsonObject{{QStringLiteral("formula"), curve.formula},
                                  {QStringLiteral("color"), curve.color},
                                  {QStringLiteral("mirror"), curve.mirror},
                                  {QStringLiteral("whole"), curve.whole},
                                  {QStringLiteral("visible"), curve.visible},
                                  {QStringLiteral("width"), curve.width}});
    }
    QJsonObject root{
        {QStringLiteral("format"), QLatin1String(kLessonFormat)},
        {QStringLiteral("version"), kLessonVersion},
        {QStringLiteral("frame"), QJsonObject{{QStringLiteral("originX"), lesson.originX},
                                              {QStringLiteral("originY"), lesson.originY},
                                              {QStringLiteral("unitX"), lesson.unitX},
                                              {QStringLiteral("unitY"), lesson.unitY},
                                              {QStringLiteral("equalUnits"), lesson.equalUnits}}},
        {QStringLiteral("options"),
         QJsonObject{{QStringLiteral("clear"), lesson.clear},
                     {QStringLiteral("mirror"), lesson.mirror},
                     {QStringLiteral("whole"), lesson.whole},
                     {QStringLiteral("speed"), lesson.speed},
                     {QStringLiteral("arithmetic"),
                      lesson.arithmetic == formula::Arithmetic::Legacy ? QStringLiteral("legacy")
                                                                       : QStringLiteral("standard")},
                     {QStringLiteral("aids"), aids}}},
        {QStringLiteral("colors"), QJsonObject{{QStringLiteral("line"), lesson.lineColor},
                                               {QStringLiteral("back"), lesson.backColor}}},
        {QStringLiteral("curves"), curves},
    };
    if (lesson.background && !lesson.background->isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        lesson.background->save(&buffer, "PNG");
        root.insert(QStringLiteral("background"), QString::fromLatin1(png.toBase64()));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Lesson readLessonFile(const QString& path) {
    // A link is followed, as for any file the user names; a folder, a pipe or a device is not
    // a lesson, and nothing past the limit is read.
    const QFileInfo info(path);
    if (!info.exists()) throw toolkit::ToolkitError(lessonError(path, QStringLiteral("الملف غير موجود")));
    if (!info.isFile()) throw toolkit::ToolkitError(lessonError(path, QStringLiteral("ليس ملفاً عادياً")));
    const std::unique_ptr<toolkit::ReadFile> file = toolkit::fileAccess().readFile(path);
    if (!file->open()) {
        throw toolkit::ToolkitError(lessonError(path, toolkit::fileErrorText(file->systemError())));
    }
    if (file->size() > kLessonByteLimit) {
        throw toolkit::ToolkitError(lessonError(path, QStringLiteral("الملف أكبر من الحد")));
    }
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const qint64 read = file->read(chunk, sizeof chunk);
        if (read < 0) {
            throw toolkit::ToolkitError(lessonError(path, toolkit::fileErrorText(file->systemError())));
        }
        if (read == 0) break;
        bytes.append(chunk, read);
        if (bytes.size() > kLessonByteLimit) {
            throw toolkit::ToolkitError(lessonError(path, QStringLiteral("الملف أكبر من الحد")));
        }
    }
    LessonReading reading = readLesson(bytes);
    if (!reading.lesson) throw toolkit::ToolkitError(lessonError(path, reading.refusal));
    return std::move(*reading.lesson);
}

void writeLessonFile(const QString& path, const Lesson& lesson) {
    const QByteArray bytes = lessonBytes(lesson);
    toolkit::TextWriter writer(path);
    writer.writeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    writer.close();
}

}  // namespace sharing
