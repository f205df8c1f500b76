// SPDX-License-Identifier: GPL-3.0-or-later

// Lesson files: what is written reads back the same, and each kind of bad file is refused
// with its reason, never half read.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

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

}  // namespace

class TestLessonFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void unknownKeysAreIgnored();
    void refused_data();
    void refused();
    void fileErrorsNameTheFile();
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
    QTest::newRow("unit below 2") << edited([](QJsonObject& r) { setIn(r, "frame", "unitX", 1); })
                                  << "قيمة غير صالحة للمفتاح \u2066frame.unitX\u2069";
    QTest::newRow("unit not whole") << edited([](QJsonObject& r) { setIn(r, "frame", "unitY", 40.5); })
                                    << "قيمة غير صالحة للمفتاح \u2066frame.unitY\u2069";
    QTest::newRow("origin far away") << edited([](QJsonObject& r) { setIn(r, "frame", "originX", 1e9); })
                                     << "قيمة غير صالحة للمفتاح \u2066frame.originX\u2069";
    QTest::newRow("speed out of range") << edited([](QJsonObject& r) { setIn(r, "options", "speed", 201); })
                                        << "قيمة غير صالحة للمفتاح \u2066options.speed\u2069";
    QTest::newRow("unknown arithmetic")
        << edited([](QJsonObject& r) { setIn(r, "options", "arithmetic", QStringLiteral("exact")); })
        << "قيمة غير صالحة للمفتاح \u2066options.arithmetic\u2069";
    QTest::newRow("colour 16") << edited([](QJsonObject& r) { setIn(r, "colors", "back", 16); })
                               << "قيمة غير صالحة للمفتاح \u2066colors.back\u2069";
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
}

QTEST_MAIN(TestLessonFile)
#include "tst_lesson_file.moc"
