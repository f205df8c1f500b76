// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/lesson_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "toolkit/error.h"
#include "toolkit/file_access.h"
#include "toolkit/formula_display.h"
#include "toolkit/messages.h"
#include "toolkit/picture_file.h"
#include "toolkit/text_file.h"

namespace sharing {

namespace {

// A value that refuses the file: the Arabic reason, naming the key.
struct Refused {
    // readLesson is what catches this and hands the text on as its refusal, so the helpers that
    // throw it have to run under lessonOf.
    QString reason;
};

// Also the unit that QImageReader::setAllocationLimit counts in.
constexpr qint64 kMegabyte = 1024 * 1024;

// A key of the file as a box shows it: the key may come from the file itself (an aid's
// name), so what would act unseen is named by its code.
QString keyText(const QString& key) {
    return toolkit::isolatedPath(toolkit::visibleText(key));
}

QString badValueText(const QString& key) {
    return QStringLiteral("قيمة غير صالحة للمفتاح %1").arg(keyText(key));
}

// A number in a right-to-left sentence, kept whole with its sign.
QString numberText(double number) {
    // Up to 12 significant digits and no padding zeros, so 200 reads "200" and 0.5 reads "0.5".
    return toolkit::isolatedPath(QString::number(number, 'g', 12));
}

QString outOfRangeText(const QString& key, double minimum, double maximum) {
    return QStringLiteral("قيمة المفتاح %1 خارج حدودها، من %2 إلى %3")
        .arg(keyText(key), numberText(minimum), numberText(maximum));
}

QString megabytesText(qint64 bytes) {
    // Whole megabytes, rounded down: a limit of 1.5 MB would read as 1.
    return QStringLiteral("%1 ميغابايت").arg(bytes / kMegabyte);
}

// `path` is only the prefix for the message and plays no part in the lookup: "frame." with the key
// "unitX" is reported as frame.unitX. A JSON null counts as present here and is refused by the
// type check of the caller.
QJsonValue member(const QJsonObject& object, const char* key, const QString& path) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        throw Refused{QStringLiteral("المفتاح %1 ناقص").arg(keyText(path + QLatin1String(key)))};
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

// A finite number; past the limits it is refused with them named.
double numberAt(const QJsonObject& object, const char* key, const QString& path, double minimum,
                double maximum) {
    const QJsonValue value = member(object, key, path);
    // The NaN default makes a value of another type fail the finite check as well. Text such as
    // "40" is not converted: it is refused as a bad value.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(number)) {
        throw Refused{badValueText(path + QLatin1String(key))};
    }
    // Both limits are themselves allowed.
    if (number < minimum || number > maximum) {
        throw Refused{outOfRangeText(path + QLatin1String(key), minimum, maximum)};
    }
    return number;
}

int intAt(const QJsonObject& object, const char* key, const QString& path, int minimum,
          int maximum) {
    // The range is checked first, so the cast below cannot overflow an int. A fraction inside the
    // range is refused rather than rounded: for 1 to 3, 2.5 passes numberAt and fails here, while
    // 3.0 is taken as 3.
    const double number = numberAt(object, key, path, minimum, maximum);
    if (number != std::floor(number)) throw Refused{badValueText(path + QLatin1String(key))};
    return static_cast<int>(number);
}

QString stringAt(const QJsonObject& object, const char* key, const QString& path) {
    const QJsonValue value = member(object, key, path);
    if (!value.isString()) throw Refused{badValueText(path + QLatin1String(key))};
    return value.toString();
}

// An arithmetic as the file names it: "standard" or "legacy".
formula::Arithmetic arithmeticAt(const QJsonObject& object, const QString& path) {
    // The comparison is exact, case included: "Legacy" is refused.
    const QString name = stringAt(object, "arithmetic", path);
    if (name == QLatin1String("standard")) return formula::Arithmetic::Standard;
    if (name == QLatin1String("legacy")) return formula::Arithmetic::Legacy;
    throw Refused{badValueText(path + QLatin1String("arithmetic"))};
}

// These names have to stay the ones arithmeticAt accepts, since lessonFileBytes reads back what it
// is about to write.
QString arithmeticName(formula::Arithmetic arithmetic) {
    return arithmetic == formula::Arithmetic::Legacy ? QStringLiteral("legacy")
                                                     : QStringLiteral("standard");
}

// Whether a picture of this size may be a lesson's background: as large as an opened
// picture may be.
bool pictureWithinLimit(const QSize& size) {
    // The cast makes the whole product 64-bit. At four bytes a pixel, 40000 x 40000 comes to
    // 6,400,000,000 bytes, more than an int holds.
    return qint64(size.width()) * size.height() * 4 <= toolkit::PictureByteLimit;
}

QString pictureTooLargeText() {
    return QStringLiteral("الصورة الخلفية أكبر من %1")
        .arg(megabytesText(toolkit::PictureByteLimit));
}

// The background's picture: a PNG in base64, decoded no larger than an opened picture.
QImage backgroundOf(const QJsonValue& value) {
    const QString bad = badValueText(QStringLiteral("background"));
    if (!value.isString()) throw Refused{bad};
    // With this option a character outside base64 yields an empty array instead of being skipped,
    // and the signature check below then refuses it. Characters outside Latin-1 become '?', which
    // is not base64 either.
    QByteArray png = QByteArray::fromBase64(value.toString().toLatin1(),
                                            QByteArray::AbortOnBase64DecodingErrors);
    // The signature that starts every PNG, checked before any image code sees the data.
    if (!png.startsWith("\x89PNG\r\n\x1a\n")) throw Refused{bad};
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Keeps the reader to the PNG handler named above instead of letting it choose another one
    // from the content.
    reader.setAutoDetectImageFormat(false);
    // Qt's own limit (128 MB) is below an opened picture's; the exact check is ours.
    reader.setAllocationLimit(static_cast<int>(toolkit::PictureByteLimit / kMegabyte));
    // The size comes from the header, before the pixels are decoded, so an oversized picture is
    // refused without the cost of reading it. If the header gives no size, the allocation limit
    // still bounds the read.
    const QSize size = reader.size();
    if (size.isValid() && !pictureWithinLimit(size)) throw Refused{pictureTooLargeText()};
    const QImage picture = reader.read();
    if (picture.isNull()) throw Refused{bad};
    // Four bytes a pixel, as pictureWithinLimit counts them. This format carries no transparency.
    return picture.convertToFormat(QImage::Format_RGB32);
}

// Builds the lesson from the root object and throws Refused at the first bad value, so a partly
// filled lesson never leaves. The format and version come first: a file from a newer program is
// told so, instead of being refused for some key that has changed. Keys the code does not ask for
// are ignored.
Lesson lessonOf(const QJsonObject& root) {
    // Looked up without member(), so that a JSON file of another kind is told it is no lesson
    // rather than that a key is missing.
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kLessonFormat)) {
        throw Refused{QStringLiteral("ليس ملف درس")};
    }
    const QJsonValue versionValue = member(root, "version", QString());
    const double version = versionValue.toDouble(std::nan(""));
    // The upper bound keeps the cast to int in the next message within range. A version of 1.5 or
    // 0 is a bad value, not a newer one.
    if (!versionValue.isDouble() || !std::isfinite(version) || version != std::floor(version) ||
        version < 1 || version > std::numeric_limits<int>::max()) {
        throw Refused{badValueText(QStringLiteral("version"))};
    }
    // Lower versions go on through the same code, so a key that they may lack has to be optional
    // below.
    if (version > kLessonVersion) {
        throw Refused{QStringLiteral("الدرس محفوظ بنسخة أحدث من البرنامج (الإصدار %1)")
                          .arg(static_cast<int>(version))};
    }
    Lesson lesson;
    const QJsonObject frame = objectAt(root, "frame", QString());
    const QString f = QStringLiteral("frame.");
    lesson.originX = numberAt(frame, "originX", f, -kLessonOriginLimit, kLessonOriginLimit);
    lesson.originY = numberAt(frame, "originY", f, -kLessonOriginLimit, kLessonOriginLimit);
    lesson.unitX = intAt(frame, "unitX", f, kLessonMinimumUnit, kLessonMaximumUnit);
    lesson.unitY = intAt(frame, "unitY", f, kLessonMinimumUnit, kLessonMaximumUnit);
    lesson.equalUnits = boolAt(frame, "equalUnits", f);

    const QJsonObject options = objectAt(root, "options", QString());
    const QString o = QStringLiteral("options.");
    lesson.clear = boolAt(options, "clear", o);
    lesson.mirror = boolAt(options, "mirror", o);
    lesson.whole = boolAt(options, "whole", o);
    lesson.speed = intAt(options, "speed", o, 0, 200);
    lesson.arithmetic = arithmeticAt(options, o);
    // The aids may be missing altogether. Their names are not compared with a list: each name with
    // a true or false value is kept, and a value of another type refuses the lesson.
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
    if (!curves.isArray()) throw Refused{badValueText(QStringLiteral("curves"))};
    // Checked before any curve is read. Exactly kLessonMaximumCurves curves are still accepted.
    if (curves.toArray().size() > kLessonMaximumCurves) {
        throw Refused{QStringLiteral("في الدرس أكثر من %1 منحنى").arg(kLessonMaximumCurves)};
    }
    for (const QJsonValue& item : curves.toArray()) {
        // The curves read so far give this item's index, since each earlier one was either added
        // or ended the reading. The second item is named curves[1].
        const QString c = QStringLiteral("curves[%1].").arg(lesson.curves.size());
        // Drops the trailing dot, as the message names the item itself: "curves[1]." becomes
        // "curves[1]".
        if (!item.isObject()) throw Refused{badValueText(c.chopped(1))};
        const QJsonObject curve = item.toObject();
        LessonCurve read;
        read.formula = stringAt(curve, "formula", c);
        // QString counts UTF-16 units, so a character outside the basic plane counts as two.
        if (read.formula.size() > kLessonMaximumFormulaLength) {
            throw Refused{QStringLiteral("الصيغة %1 أطول من %2 حرف")
                              .arg(keyText(c + QLatin1String("formula")))
                              .arg(kLessonMaximumFormulaLength)};
        }
        read.color = intAt(curve, "color", c, 0, 15);
        read.mirror = boolAt(curve, "mirror", c);
        read.whole = boolAt(curve, "whole", c);
        read.visible = boolAt(curve, "visible", c);
        // A missing width leaves the default of LessonCurve, though lessonObject always writes
        // one.
        if (curve.contains(QLatin1String("width"))) read.width = intAt(curve, "width", c, 1, 3);
        // Left unset when the file has none, and lessonObject then leaves the key out again, so
        // the difference between unset and chosen survives a save.
        if (curve.contains(QLatin1String("arithmetic"))) read.arithmetic = arithmeticAt(curve, c);
        lesson.curves.push_back(read);
    }

    // No key means no picture, but a key holding null is refused, because backgroundOf wants a
    // string.
    if (root.contains(QLatin1String("background"))) {
        lesson.background = backgroundOf(root.value(QLatin1String("background")));
    }
    return lesson;
}

QString fileNameText(const QString& path) {
    return toolkit::isolatedPath(toolkit::visibleText(QFileInfo(path).fileName()));
}

QString lessonError(const QString& path, const QString& reason) {
    // Both texts go into one arg() call, which fills the places in a single pass. With two chained
    // calls, a file name containing "%2" would have the reason put inside it.
    return QStringLiteral("لا يمكن فتح الدرس %1: %2").arg(fileNameText(path), reason);
}

QString tooLargeText() {
    return QStringLiteral("الملف أكبر من %1").arg(megabytesText(kLessonByteLimit));
}

// Everything of the lesson but its background.
QJsonObject lessonObject(const Lesson& lesson) {
    // The keys and value types here have to match what lessonOf reads. Values are written as they
    // stand; the ranges are checked in lessonFileBytes by reading the result back.
    QJsonObject aids;
    for (const auto& [name, shown] : lesson.aids) aids.insert(name, shown);
    QJsonArray curves;
    for (const LessonCurve& curve : lesson.curves) {
        QJsonObject written{
            {QStringLiteral("formula"), curve.formula}, {QStringLiteral("color"), curve.color},
            {QStringLiteral("mirror"), curve.mirror},   {QStringLiteral("whole"), curve.whole},
            {QStringLiteral("visible"), curve.visible}, {QStringLiteral("width"), curve.width}};
        if (curve.arithmetic) {
            written.insert(QStringLiteral("arithmetic"), arithmeticName(*curve.arithmetic));
        }
        curves.append(written);
    }
    return QJsonObject{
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
                     {QStringLiteral("arithmetic"), arithmeticName(lesson.arithmetic)},
                     {QStringLiteral("aids"), aids}}},
        {QStringLiteral("colors"), QJsonObject{{QStringLiteral("line"), lesson.lineColor},
                                               {QStringLiteral("back"), lesson.backColor}}},
        {QStringLiteral("curves"), curves},
    };
}

// The picture as a PNG in base64; empty when it cannot be encoded.
QString backgroundText(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // lessonFileBytes takes the empty text as the sign of failure and turns it into a refusal.
    if (!writer.write(picture)) return QString();
    return QString::fromLatin1(png.toBase64());
}

QByteArray documentBytes(const QJsonObject& root) {
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace

// Gives either a lesson or a reason, never both. Refused stops here, so callers test `lesson` and
// need no catch for a bad value.
LessonReading readLesson(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON whose top level is an array gets this refusal too.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return {std::nullopt, QStringLiteral("الملف ليس نص JSON سليماً")};
    }
    try {
        return {lessonOf(document.object()), QString()};
    } catch (const Refused& refused) {
        return {std::nullopt, refused.reason};
    }
}

// Unlike lessonFileBytes, this checks neither the values nor the size of the result. A null
// picture is left out like a missing one.
QByteArray lessonBytes(const Lesson& lesson) {
    QJsonObject root = lessonObject(lesson);
    if (lesson.background && !lesson.background->isNull()) {
        root.insert(QStringLiteral("background"), backgroundText(*lesson.background));
    }
    return documentBytes(root);
}

int lessonOriginPixel(double fraction, int areaSize) {
    constexpr double kFar = plotting::kFarthestOrigin;
    // A fraction of 0.5 in an area of 800 gives pixel 400. An infinite fraction or NaN gives 0,
    // and the clamp comes before the rounding so that a huge product never reaches the conversion
    // to int.
    const double pixel = std::isfinite(fraction) ? fraction * areaSize : 0.0;
    return static_cast<int>(std::lround(std::clamp(pixel, -kFar, kFar)));
}

// Prepares a save without touching the disk. On any failure it returns early with `refusal` set
// and `bytes` empty; `bytes` is filled only at the end, once every check has passed.
LessonFileBytes lessonFileBytes(const Lesson& lesson) {
    LessonFileBytes file;
    QJsonObject root = lessonObject(lesson);
    // The reader's own checks of every value, on the lesson without its background (decoding
    // the picture again would cost as much as encoding it; its size is checked instead).
    const LessonReading reading = readLesson(documentBytes(root));
    // This also catches an origin that is not finite: JSON has no such number, Qt writes null for
    // it, and numberAt refuses that.
    if (!reading.lesson) {
        file.refusal = reading.refusal;
        return file;
    }
    if (lesson.background && !lesson.background->isNull()) {
        // Checked before the encoding, which is the costly step. The limit is the one backgroundOf
        // applies, so a picture that passes here is not refused for its size when the lesson is
        // opened.
        if (!pictureWithinLimit(lesson.background->size())) {
            file.refusal = pictureTooLargeText();
            return file;
        }
        const QString png = backgroundText(*lesson.background);
        if (png.isEmpty()) {
            file.refusal = toolkit::messages::pictureNotEncoded();
            return file;
        }
        root.insert(QStringLiteral("background"), png);
    }
    QByteArray bytes = documentBytes(root);
    // Measured on the finished document, where base64 has made the PNG about a third larger: 3 MB
    // of picture takes 4 MB of text. Only this refusal sets tooLarge; a picture over its own limit
    // does not.
    if (bytes.size() > kLessonByteLimit) {
        file.tooLarge = true;
        file.refusal = tooLargeText();
        return file;
    }
    file.bytes = std::move(bytes);
    return file;
}

// Each failure found here, from a missing file to a bad value, is raised as a ToolkitError whose
// text names the file.
Lesson readLessonFile(const QString& path) {
    // A link is followed, as for any file the user names; a folder, a pipe or a device is not
    // a lesson, and nothing past the limit is read.
    const QFileInfo info(path);
    // Also the answer for a link whose target is gone, since exists() follows links.
    if (!info.exists()) throw toolkit::ToolkitError(lessonError(path, QStringLiteral("الملف غير موجود")));
    if (!info.isFile()) throw toolkit::ToolkitError(lessonError(path, QStringLiteral("ليس ملفاً عادياً")));
    const std::unique_ptr<toolkit::ReadFile> file = toolkit::fileAccess().readFile(path);
    if (!file->open()) {
        throw toolkit::ToolkitError(lessonError(path, toolkit::fileErrorText(file->systemError())));
    }
    // Spares reading a file already known to be too large. The loop below counts again, because a
    // file may grow after its size was taken.
    if (file->size() > kLessonByteLimit) {
        throw toolkit::ToolkitError(lessonError(path, tooLargeText()));
    }
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        // A read may return less than a full chunk without being the last one; only 0 means the
        // end, and a negative count means an error.
        const qint64 read = file->read(chunk, sizeof chunk);
        if (read < 0) {
            throw toolkit::ToolkitError(lessonError(path, toolkit::fileErrorText(file->systemError())));
        }
        if (read == 0) break;
        bytes.append(chunk, read);
        // Checked after each chunk, so the buffer passes the limit by at most 65536 bytes before
        // the reading stops.
        if (bytes.size() > kLessonByteLimit) {
            throw toolkit::ToolkitError(lessonError(path, tooLargeText()));
        }
    }
    LessonReading reading = readLesson(bytes);
    if (!reading.lesson) throw toolkit::ToolkitError(lessonError(path, reading.refusal));
    // The move is needed to avoid a copy of the whole lesson, picture included: a value inside an
    // optional is not moved on return by itself.
    return std::move(*reading.lesson);
}

void writeLessonFile(const QString& path, const LessonFileBytes& file) {
    // An empty refusal is what marks the bytes as fit to write. The test comes before the writer
    // is made, so a refused lesson leaves an existing file alone.
    if (!file.refusal.isEmpty()) {
        throw toolkit::ToolkitError(
            QStringLiteral("لا يمكن حفظ الدرس %1: %2").arg(fileNameText(path), file.refusal));
    }
    toolkit::TextWriter writer(path);
    writer.writeBytes(
        std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())));
    // Closed explicitly, as in writeExport, so that the write is completed here and a failure can
    // still reach the caller.
    writer.close();
}

void writeLessonFile(const QString& path, const Lesson& lesson) {
    // Prepares and writes in one go. Here tooLarge is lost and only the refusal's text is raised,
    // so a caller that must tell that case apart has to call lessonFileBytes itself and use the
    // other overload.
    writeLessonFile(path, lessonFileBytes(lesson));
}

}  // namespace sharing
