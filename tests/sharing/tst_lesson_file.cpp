// SPDX-License-Identifier: GPL-3.0-or-later

// Lesson files: what is written reads back the same, and each kind of bad file is refused
// with its reason, never half read.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>

#include "plotting/view_zoom.h"
#include "sharing/lesson_file.h"
#include "toolkit/error.h"

namespace {

sharing::Lesson threeCurves() {
    sharing::Lesson lesson;
    lesson.originX = 0.25;
    lesson.originY = 0.75;
    lesson.unitX = 55;
    lesson.unitY = 30;
    lesson.equalUnits = false;
    lesson.clear = false;
    lesson.mirror = true;
    lesson.whole = true;
    lesson.speed = 120;
    lesson.arithmetic = formula::Arithmetic::Legacy;
    lesson.aids = {{QStringLiteral("axisNumbers"), true}, {QStringLiteral("gridLines"), false}};
    lesson.lineColor = 3;
    lesson.backColor = 15;
    lesson.curves = {{QStringLiteral("جـا(س)"), 12, false, false, true},
                     {QStringLiteral("1+س^2"), 9, true, false, true},
                     {QStringLiteral("ظـا(س)"), 4, false, true, false}};
    // Each curve may keep its own arithmetic; the others are worked out in the lesson's.
    lesson.curves[1].arithmetic = formula::Arithmetic::Standard;
    return lesson;
}

// The lesson's JSON with one change made by `edit`.
QByteArray edited(const std::function<void(QJsonObject&)>& edit) {
    QJsonObject root = QJsonDocument::fromJson(sharing::lessonBytes(threeCurves())).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

void setIn(QJsonObject& root, const char* object, const char* key, const QJsonValue& value) {
    QJsonObject inner = root.value(QLatin1String(object)).toObject();
    inner.insert(QLatin1String(key), value);
    root.insert(QLatin1String(object), inner);
}

// `count` curves, each another formula.
std::vector<sharing::LessonCurve> curves(int count) {
    std::vector<sharing::LessonCurve> made;
    for (int i = 0; i < count; ++i) made.push_back({QStringLiteral("س+%1").arg(i), i % 16});
    return made;
}

// A picture no PNG makes small: every pixel another colour.
QImage noise(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(28);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = random.generate() | 0xff000000u;
    }
    return picture;
}

// The CRC of a PNG chunk (its type and data).
quint32 pngCrc(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One chunk of a PNG file: its length, type, data and CRC.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    char length[4];
    char crc[4];
    qToBigEndian(quint32(data.size()), length);
    qToBigEndian(pngCrc(type + data), crc);
    return QByteArray(length, 4) + type + data + QByteArray(crc, 4);
}

// A PNG whose header claims width x height pixels of 8-bit RGB, with a few bytes of pixel
// data: enough for a reader to know the size, far too little for the pixels.
QByteArray pngClaiming(quint32 width, quint32 height) {
    char header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};
    qToBigEndian(width, header);
    qToBigEndian(height, header + 4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", QByteArray(header, 13)) +
           pngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
           pngChunk("IEND", QByteArray());
}

using LessonEdit = std::function<void(sharing::Lesson&)>;

// What a failed call raised; empty when it did not raise.
QString raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const toolkit::ToolkitError& error) {
        return error.text();
    }
    return QString();
}

}  // namespace

Q_DECLARE_METATYPE(LessonEdit)

class TestLessonFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void eachCurveKeepsItsArithmetic();
    void unknownKeysAreIgnored();
    void refused_data();
    void refused();
    void fileErrorsNameTheFile();
    void extremesReadBack_data();
    void extremesReadBack();
    void writerRefusesWhatTheReaderWould_data();
    void writerRefusesWhatTheReaderWould();
    void newerVersionIsRefusedWithItsBox();
    void originPixelStaysWithinReach_data();
    void originPixelStaysWithinReach();
};

void TestLessonFile::roundTrip() {
    QTemporaryDir dir;
    sharing::Lesson lesson = threeCurves();
    QImage background(30, 20, QImage::Format_RGB32);
    background.fill(QColor(10, 200, 30));
    background.setPixel(3, 4, qRgb(255, 0, 0));
    lesson.background = background;
    const QString path = dir.filePath(QStringLiteral("درس.zulvano"));
    sharing::writeLessonFile(path, lesson);
    const sharing::Lesson read = sharing::readLessonFile(path);
    QCOMPARE(read.originX, lesson.originX);
    QCOMPARE(read.originY, lesson.originY);
    QCOMPARE(read.unitX, 55);
    QCOMPARE(read.unitY, 30);
    QCOMPARE(read.equalUnits, false);
    QCOMPARE(read.clear, false);
    QCOMPARE(read.mirror, true);
    QCOMPARE(read.whole, true);
    QCOMPARE(read.speed, 120);
    QCOMPARE(read.arithmetic, formula::Arithmetic::Legacy);
    QVERIFY(read.aids == lesson.aids);
    QCOMPARE(read.lineColor, 3);
    QCOMPARE(read.backColor, 15);
    QVERIFY(read.curves == lesson.curves);
    QVERIFY(read.background);
    QCOMPARE(*read.background, background);
    // The file is UTF-8 JSON that says what it is.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(root.value(QLatin1String("format")).toString(), QStringLiteral("zulvano-lesson"));
    QCOMPARE(root.value(QLatin1String("version")).toInt(), 1);
}

// A curve's arithmetic is written only where it was given, and read back as it was: a reader
// that does not know the key works the curve out in the lesson's arithmetic.
void TestLessonFile::eachCurveKeepsItsArithmetic() {
    const QJsonObject root = QJsonDocument::fromJson(sharing::lessonBytes(threeCurves())).object();
    const QJsonArray curves = root.value(QLatin1String("curves")).toArray();
    QVERIFY(!curves[0].toObject().contains(QLatin1String("arithmetic")));
    QCOMPARE(curves[1].toObject().value(QLatin1String("arithmetic")).toString(),
             QStringLiteral("standard"));
    QCOMPARE(root.value(QLatin1String("version")).toInt(), 1);
    const sharing::LessonReading reading = sharing::readLesson(sharing::lessonBytes(threeCurves()));
    QVERIFY(reading.lesson);
    QCOMPARE(reading.lesson->curves[0].arithmetic, std::nullopt);
    QCOMPARE(reading.lesson->curves[1].arithmetic, std::optional(formula::Arithmetic::Standard));
    QCOMPARE(reading.lesson->arithmetic, formula::Arithmetic::Legacy);
}

void TestLessonFile::unknownKeysAreIgnored() {
    const sharing::LessonReading reading = sharing::readLesson(edited([](QJsonObject& root) {
        root.insert(QStringLiteral("comment"), QStringLiteral("للصف الثالث"));
        setIn(root, "frame", "rotation", 90);
    }));
    QVERIFY(reading.lesson);
    QVERIFY(reading.lesson->curves == threeCurves().curves);
}

void TestLessonFile::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << QByteArray() << "الملف ليس نص JSON سليماً";
    QTest::newRow("cut short") << sharing::lessonBytes(threeCurves()).left(200) << "الملف ليس نص JSON سليماً";
    QTest::newRow("an array, not an object") << QByteArray("[1, 2]") << "الملف ليس نص JSON سليماً";
    QTest::newRow("another format")
        << edited([](QJsonObject& r) { r.insert(QStringLiteral("format"), QStringLiteral("drawing")); })
        << "ليس ملف درس";
    QTest::newRow("newer version")
        << edited([](QJsonObject& r) { r.insert(QStringLiteral("version"), 2); })
        << "الدرس محفوظ بنسخة أحدث من البرنامج (الإصدار 2)";
    QTest::newRow("version as text")
        << edited([](QJsonObject& r) { r.insert(QStringLiteral("version"), QStringLiteral("1")); })
        << "قيمة غير صالحة للمفتاح \u2066version\u2069";
    QTest::newRow("frame missing") << edited([](QJsonObject& r) { r.remove(QStringLiteral("frame")); })
                                   << "المفتاح \u2066frame\u2069 ناقص";
    QTest::newRow("a curve's arithmetic unknown") << edited([](QJsonObject& r) {
        QJsonArray curves = r.value(QStringLiteral("curves")).toArray();
        QJsonObject first = curves[0].toObject();
        first.insert(QStringLiteral("arithmetic"), QStringLiteral("old"));
        curves[0] = first;
        r.insert(QStringLiteral("curves"), curves);
    }) << "قيمة غير صالحة للمفتاح \u2066curves[0].arithmetic\u2069";
    // A value past its limits is refused with the limits named.
    QTest::newRow("unit below 2") << edited([](QJsonObject& r) { setIn(r, "frame", "unitX", 1); })
                                  << "قيمة المفتاح \u2066frame.unitX\u2069 خارج حدودها، من "
                                     "\u20662\u2069 إلى \u20668388608\u2069";
    QTest::newRow("unit past the largest")
        << edited([](QJsonObject& r) { setIn(r, "frame", "unitY", (1 << 23) + 1); })
        << "قيمة المفتاح \u2066frame.unitY\u2069 خارج حدودها، من \u20662\u2069 إلى "
           "\u20668388608\u2069";
    QTest::newRow("unit not whole") << edited([](QJsonObject& r) { setIn(r, "frame", "unitY", 40.5); })
                                    << "قيمة غير صالحة للمفتاح \u2066frame.unitY\u2069";
    QTest::newRow("origin past the farthest")
        << edited([](QJsonObject& r) { setIn(r, "frame", "originX", -16777216.5); })
        << "قيمة المفتاح \u2066frame.originX\u2069 خارج حدودها، من \u2066-16777216\u2069 إلى "
           "\u206616777216\u2069";
    QTest::newRow("origin far away")
        << edited([](QJsonObject& r) { setIn(r, "frame", "originY", 1e9); })
        << "قيمة المفتاح \u2066frame.originY\u2069 خارج حدودها، من \u2066-16777216\u2069 إلى "
           "\u206616777216\u2069";
    QTest::newRow("origin as text")
        << edited([](QJsonObject& r) { setIn(r, "frame", "originX", QStringLiteral("0.5")); })
        << "قيمة غير صالحة للمفتاح \u2066frame.originX\u2069";
    QTest::newRow("speed out of range")
        << edited([](QJsonObject& r) { setIn(r, "options", "speed", 201); })
        << "قيمة المفتاح \u2066options.speed\u2069 خارج حدودها، من \u20660\u2069 إلى "
           "\u2066200\u2069";
    QTest::newRow("101 curves") << edited([](QJsonObject& r) {
        QJsonArray many;
        for (int i = 0; i < 101; ++i) many.append(r.value(QLatin1String("curves")).toArray()[0]);
        r.insert(QStringLiteral("curves"), many);
    }) << "في الدرس أكثر من 100 منحنى";
    QTest::newRow("formula of 1001 characters") << edited([](QJsonObject& r) {
        QJsonArray curves = r.value(QLatin1String("curves")).toArray();
        QJsonObject first = curves[0].toObject();
        first.insert(QStringLiteral("formula"), QString(1001, QLatin1Char('1')));
        curves[0] = first;
        r.insert(QStringLiteral("curves"), curves);
    }) << "الصيغة \u2066curves[0].formula\u2069 أطول من 1000 حرف";
    // An aid's name comes from the file: what would act on a terminal or in a box is named.
    QTest::newRow("aid named with an escape") << edited([](QJsonObject& r) {
        QJsonObject options = r.value(QLatin1String("options")).toObject();
        options.insert(QStringLiteral("aids"), QJsonObject{{QStringLiteral("a\x1b]0;x\x07"), 1}});
        r.insert(QStringLiteral("options"), options);
    }) << "قيمة غير صالحة للمفتاح \u2066options.aids.aU+001B]0;xU+0007\u2069";
    QTest::newRow("unknown arithmetic")
        << edited([](QJsonObject& r) { setIn(r, "options", "arithmetic", QStringLiteral("exact")); })
        << "قيمة غير صالحة للمفتاح \u2066options.arithmetic\u2069";
    QTest::newRow("colour 16") << edited([](QJsonObject& r) {
        setIn(r, "colors", "back", 16);
    }) << "قيمة المفتاح \u2066colors.back\u2069 خارج حدودها، من \u20660\u2069 إلى \u206615\u2069";
    QTest::newRow("mirror as a number")
        << edited([](QJsonObject& r) { setIn(r, "options", "mirror", 1); })
        << "قيمة غير صالحة للمفتاح \u2066options.mirror\u2069";
    QTest::newRow("curve without a formula") << edited([](QJsonObject& r) {
        QJsonArray curves = r.value(QLatin1String("curves")).toArray();
        QJsonObject second = curves[1].toObject();
        second.remove(QStringLiteral("formula"));
        curves[1] = second;
        r.insert(QStringLiteral("curves"), curves);
    }) << "المفتاح \u2066curves[1].formula\u2069 ناقص";
    QTest::newRow("background not a picture")
        << edited([](QJsonObject& r) { r.insert(QStringLiteral("background"), QStringLiteral("aGVsbG8=")); })
        << "قيمة غير صالحة للمفتاح \u2066background\u2069";
    // Refused from its header, before anything is allocated for it.
    QTest::newRow("background larger than an opened picture") << edited([](QJsonObject& r) {
        r.insert(QStringLiteral("background"),
                 QString::fromLatin1(pngClaiming(9000, 8000).toBase64()));
    }) << "الصورة الخلفية أكبر من 256 ميغابايت";
}

void TestLessonFile::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const sharing::LessonReading reading = sharing::readLesson(bytes);
    QVERIFY(!reading.lesson);
    QCOMPARE(reading.refusal, reason);
}

// The box names the file; a folder or a missing file is refused before anything is read.
void TestLessonFile::fileErrorsNameTheFile() {
    QTemporaryDir dir;
    const auto refusal = [](const QString& path) {
        try {
            sharing::readLessonFile(path);
        } catch (const toolkit::ToolkitError& error) {
            return error.text();
        }
        return QString();
    };
    QCOMPARE(refusal(dir.filePath(QStringLiteral("absent.zulvano"))),
             QStringLiteral("لا يمكن فتح الدرس \u2066absent.zulvano\u2069: الملف غير موجود"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.zulvano")));
    QCOMPARE(refusal(dir.filePath(QStringLiteral("folder.zulvano"))),
             QStringLiteral("لا يمكن فتح الدرس \u2066folder.zulvano\u2069: ليس ملفاً عادياً"));
    QFile newer(dir.filePath(QStringLiteral("newer.zulvano")));
    QVERIFY(newer.open(QIODevice::WriteOnly));
    newer.write(R"({"format": "zulvano-lesson", "version": 7})");
    newer.close();
    QCOMPARE(refusal(newer.fileName()),
             QStringLiteral("لا يمكن فتح الدرس \u2066newer.zulvano\u2069: الدرس محفوظ بنسخة أحدث من البرنامج (الإصدار 7)"));
    // A name that would act in a box or on a terminal is shown by its codes.
    QCOMPARE(refusal(dir.filePath(QStringLiteral("a\x1b]0;x\x07\u202e.zulvano"))),
             QStringLiteral(
                 "لا يمكن فتح الدرس \u2066aU+001B]0;xU+0007U+202E.zulvano\u2069: الملف غير موجود"));
    // A file past the limit is refused with the limit named, before it is parsed.
    QFile large(dir.filePath(QStringLiteral("large.zulvano")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    QVERIFY(large.resize(sharing::kLessonByteLimit + 1));
    large.close();
    QCOMPARE(
        refusal(large.fileName()),
        QStringLiteral("لا يمكن فتح الدرس \u2066large.zulvano\u2069: الملف أكبر من 32 ميغابايت"));
}

// Lessons at the limits of what the window reaches are written and read back the same.
void TestLessonFile::extremesReadBack_data() {
    QTest::addColumn<LessonEdit>("edit");
    QTest::newRow("smallest units") << LessonEdit([](sharing::Lesson& l) {
        l.unitX = 2;
        l.unitY = 2;
    });
    // Half the largest widget Qt makes; past the 2000 once read.
    QTest::newRow("largest units") << LessonEdit([](sharing::Lesson& l) {
        l.unitX = sharing::kLessonMaximumUnit;
        l.unitY = 2001;
    });
    // A view zoomed out far, its origin off the area (as the window saved it).
    QTest::newRow("origin 190 areas away") << LessonEdit([](sharing::Lesson& l) {
        l.originX = -190.1;
        l.originY = 250.75;
    });
    // The farthest a zoom takes the origin, on an area one pixel wide.
    QTest::newRow("origin at the farthest") << LessonEdit([](sharing::Lesson& l) {
        l.originX = plotting::kFarthestOrigin;
        l.originY = -plotting::kFarthestOrigin;
    });
    QTest::newRow("most curves") << LessonEdit([](sharing::Lesson& l) { l.curves = curves(100); });
    QTest::newRow("longest formula") << LessonEdit(
        [](sharing::Lesson& l) { l.curves[0].formula = QString(1000, QChar(0x633)); });
    // Qt reads no picture over 128 MB unless told; an opened picture may be 256 MB.
    QTest::newRow("background past Qt's own limit") << LessonEdit([](sharing::Lesson& l) {
        QImage picture(6000, 6000, QImage::Format_RGB32);
        picture.fill(QColor(200, 220, 255));
        picture.setPixel(5999, 5999, qRgb(255, 0, 0));
        l.background = picture;
    });
}

void TestLessonFile::extremesReadBack() {
    QFETCH(LessonEdit, edit);
    QTemporaryDir dir;
    sharing::Lesson lesson = threeCurves();
    edit(lesson);
    const QString path = dir.filePath(QStringLiteral("extreme.zulvano"));
    sharing::writeLessonFile(path, lesson);
    const sharing::Lesson read = sharing::readLessonFile(path);
    QCOMPARE(read.originX, lesson.originX);
    QCOMPARE(read.originY, lesson.originY);
    QCOMPARE(read.unitX, lesson.unitX);
    QCOMPARE(read.unitY, lesson.unitY);
    QVERIFY(read.curves == lesson.curves);
    QCOMPARE(read.background.has_value(), lesson.background.has_value());
    if (lesson.background) QVERIFY(*read.background == *lesson.background);
}

// Whatever the reader would refuse, the writer refuses before it writes, with the same
// reason and the file named; an older file of that name stays as it was.
void TestLessonFile::writerRefusesWhatTheReaderWould_data() {
    QTest::addColumn<LessonEdit>("edit");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("101 curves") << LessonEdit([](sharing::Lesson& l) { l.curves = curves(101); })
                                << "في الدرس أكثر من 100 منحنى" << false;
    QTest::newRow("unit 1") << LessonEdit([](sharing::Lesson& l) { l.unitY = 1; })
                            << "قيمة المفتاح \u2066frame.unitY\u2069 خارج حدودها، من \u20662\u2069 "
                               "إلى \u20668388608\u2069"
                            << false;
    QTest::newRow("origin past the farthest")
        << LessonEdit([](sharing::Lesson& l) { l.originX = 2e7; })
        << "قيمة المفتاح \u2066frame.originX\u2069 خارج حدودها، من \u2066-16777216\u2069 إلى "
           "\u206616777216\u2069"
        << false;
    QTest::newRow("formula too long") << LessonEdit([](sharing::Lesson& l) {
        l.curves[2].formula = QString(1001, QLatin1Char('2'));
    }) << "الصيغة \u2066curves[2].formula\u2069 أطول من 1000 حرف"
                                      << false;
    // About 27 MB of PNG, 36 MB once in base64.
    QTest::newRow("background makes it over 32 MB")
        << LessonEdit([](sharing::Lesson& l) { l.background = noise(3000, 3000); })
        << "الملف أكبر من 32 ميغابايت" << true;
}

void TestLessonFile::writerRefusesWhatTheReaderWould() {
    QFETCH(LessonEdit, edit);
    QFETCH(QString, reason);
    QFETCH(bool, tooLarge);
    sharing::Lesson lesson = threeCurves();
    edit(lesson);
    const sharing::LessonFileBytes file = sharing::lessonFileBytes(lesson);
    QCOMPARE(file.refusal, reason);
    QCOMPARE(file.tooLarge, tooLarge);
    QVERIFY(file.bytes.isEmpty());
    // What the writer refuses, the reader would refuse too.
    if (!tooLarge) QCOMPARE(sharing::readLesson(sharing::lessonBytes(lesson)).refusal, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("درس.zulvano"));
    sharing::writeLessonFile(path, threeCurves());
    const QByteArray before = [&] {
        QFile old(path);
        return old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
    }();
    QCOMPARE(raised([&] { sharing::writeLessonFile(path, lesson); }),
             QStringLiteral("لا يمكن حفظ الدرس \u2066درس.zulvano\u2069: ") + reason);
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("درس.zulvano")});
}

// A lesson of a later version (here one that says in which notation its formulas are written,
// which this reader does not know) is refused with the box that says so, naming the file.
void TestLessonFile::newerVersionIsRefusedWithItsBox() {
    QTemporaryDir dir;
    QJsonObject root = QJsonDocument::fromJson(sharing::lessonBytes(threeCurves())).object();
    root.insert(QStringLiteral("version"), 2);
    QJsonArray written = root.value(QLatin1String("curves")).toArray();
    QJsonObject latin = written[0].toObject();
    latin.insert(QStringLiteral("formula"), QStringLiteral("sin(x)"));
    latin.insert(QStringLiteral("notation"), QStringLiteral("latin"));
    written[0] = latin;
    root.insert(QStringLiteral("curves"), written);
    QFile file(dir.filePath(QStringLiteral("later.zulvano")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();
    QCOMPARE(raised([&] { sharing::readLessonFile(file.fileName()); }),
             QStringLiteral("لا يمكن فتح الدرس \u2066later.zulvano\u2069: الدرس محفوظ بنسخة أحدث "
                            "من البرنامج (الإصدار 2)"));
    // This version's writer writes version 1.
    QCOMPARE(QJsonDocument::fromJson(sharing::lessonBytes(threeCurves()))
                 .object()
                 .value(QLatin1String("version"))
                 .toInt(),
             1);
}

void TestLessonFile::originPixelStaysWithinReach_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("pixel");
    QTest::newRow("the middle") << 0.5 << 641 << 321;
    QTest::newRow("190 areas to the left") << -190.1 << 600 << -114060;
    // Saved on an area one pixel wide, opened on one of 4000: held where a zoom stops.
    QTest::newRow("farthest on a larger area")
        << double(plotting::kFarthestOrigin) << 4000 << plotting::kFarthestOrigin;
    QTest::newRow("farthest the other way")
        << -double(plotting::kFarthestOrigin) << 4000 << -plotting::kFarthestOrigin;
}

void TestLessonFile::originPixelStaysWithinReach() {
    QFETCH(double, fraction);
    QFETCH(int, area);
    QFETCH(int, pixel);
    QCOMPARE(sharing::lessonOriginPixel(fraction, area), pixel);
}

QTEST_MAIN(TestLessonFile)
#include "tst_lesson_file.moc"
