// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line run as a process with no display: exit codes, what it prints
// and which files it writes.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "sharing/lesson_file.h"

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
    void usageErrorsAreArabicFirst_data();
    void usageErrorsAreArabicFirst();
    void echoedTextHoldsNoControlCharacter_data();
    void echoedTextHoldsNoControlCharacter();
    void lessonErrorNamesTheLesson_data();
    void lessonErrorNamesTheLesson();
    void qtMessagesStayOff_data();
    void qtMessagesStayOff();
};

namespace {

const QString kSine = QStringLiteral("جـا(س)");

struct Run {
    int exitCode = -1;
    QByteArray output;
    QByteArray error;
};

// The program run in `folder` with no display at all, and no platform chosen: the command
// line chooses its own. Without a runtime folder either, which Qt warns about in English.
Run run(const QString& folder, const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
        environment.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(ZULVANO_PROGRAM), arguments);
    Run result;
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit) {
        return result;
    }
    result.exitCode = program.exitCode();
    result.output = program.readAllStandardOutput();
    result.error = program.readAllStandardError();
    return result;
}

// A lesson of one curve with this formula, written as the program writes lessons; with
// `background`, those bytes as its background picture's PNG.
void writeLesson(const QString& path, const QString& formula, const QByteArray& background = {}) {
    sharing::Lesson lesson;
    lesson.curves = {{formula, 12, false, false, true}};
    QJsonObject root = QJsonDocument::fromJson(sharing::lessonBytes(lesson)).object();
    if (!background.isEmpty()) {
        root.insert(QStringLiteral("background"), QString::fromLatin1(background.toBase64()));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
}

bool isArabicLetter(QChar c) {
    return c.unicode() >= 0x0620 && c.unicode() <= 0x064A;
}

quint32 pngCrc(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray smallPng() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A PNG whose header says 20000 x 20000 pixels (with a right checksum): more than Qt's image
// allocation limit.
QByteArray hugePng() {
    QByteArray png = smallPng();
    const QByteArray side = QByteArray::fromHex("00004E20");
    png.replace(16, 4, side);
    png.replace(20, 4, side);
    const quint32 crc = pngCrc(png.mid(12, 17));  // "IHDR" and its 13 bytes
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

}  // namespace

void TestCommandLine::exitCodes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("written");  // the file that must exist afterwards, or ""
    QTest::addColumn<QString>("printed");  // found in standard output or error
    const QString sine = kSine;
    QTest::newRow("version") << QStringList{"--version"} << 0 << "" << "zulvano 1.";
    QTest::newRow("help in Arabic and English")
        << QStringList{"--help"} << 0 << "" << "exit codes: 0 done, 1 a formula refused";
    QTest::newRow("help: what an output may be") << QStringList{"--help"} << 0 << ""
                                                 << "a hard link is replaced by a new\n      file";
    QTest::newRow("SVG export") << QStringList{"--export", "a.svg", "--formula", sine} << 0 << "a.svg" << "";
    QTest::newRow("PDF export with every option")
        << QStringList{"--export", "b.pdf", "--size", "300x200", "--formula", sine, "--formula", "س^2",
                       "--arithmetic", "legacy", "--origin", "20,180", "--units", "30,20", "--mirror", "--integer"}
        << 0 << "b.pdf" << "";
    QTest::newRow("PNG export from a lesson")
        << QStringList{"--export", "c.png", "--lesson", "lesson.zulvano"} << 0 << "c.png" << "";
    QTest::newRow("refused formula: its box, no file")
        << QStringList{"--export", "d.svg", "--formula", sine, "--formula", "جـا(("} << 1 << ""
        << "خطأ: ";
    QTest::newRow("missing lesson") << QStringList{"--export", "e.svg", "--lesson", "none.zulvano"}
                                    << 1 << "" << "الملف غير موجود";
    QTest::newRow("output folder missing")
        << QStringList{"--export", "absent/f.svg", "--formula", sine} << 1 << "" << "absent/f.svg";
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << 2 << "" << "usage: zulvano";
    QTest::newRow("unknown output format")
        << QStringList{"--export", "g.bmp", "--formula", sine} << 2 << "" << "usage: zulvano";
    QTest::newRow("bad size") << QStringList{"--export", "h.svg", "--size", "800", "--formula", sine}
                              << 2 << "" << "bad --size";
    QTest::newRow("bad arithmetic")
        << QStringList{"--export", "i.svg", "--arithmetic", "exact", "--formula", sine} << 2 << "" << "الاستعمال";
    QTest::newRow("units below 2") << QStringList{"--export", "j.svg", "--units", "1,1", "--formula", sine}
                                   << 2 << "" << "bad --units";
    QTest::newRow("export with nothing to draw") << QStringList{"--export", "k.svg"} << 2 << "" << "usage";
    QTest::newRow("export option without --export")
        << QStringList{"--size", "10x10"} << 2 << "" << "--size needs --export";

    // An option of one value given twice is refused, naming it, rather than the last one
    // silently winning: "--export a.svg --export b.svg" used to write b.svg only.
    const auto twice = [](const char* option) {
        return QStringLiteral("الخيار --%1 مذكور أكثر من مرة / --%1 is given more than once")
            .arg(QLatin1String(option));
    };
    QTest::newRow("--export twice")
        << QStringList{"--export", "a.svg", "--export", "b.svg", "--formula", sine} << 2 << ""
        << twice("export");
    QTest::newRow("--export twice, the same file")
        << QStringList{"--export", "a.svg", "--formula", sine, "--export=a.svg"} << 2 << ""
        << twice("export");
    QTest::newRow("--size twice") << QStringList{"--export",  "a.svg", "--size", "300x200",
                                                 "--formula", sine,    "--size", "400x300"}
                                  << 2 << "" << twice("size");
    QTest::newRow("--origin twice")
        << QStringList{"--export", "a.svg", "--origin", "1,1", "--origin", "2,2", "--formula", sine}
        << 2 << "" << twice("origin");
    QTest::newRow("--units twice") << QStringList{"--export", "a.svg", "--units",   "30,30",
                                                  "--units",  "20,20", "--formula", sine}
                                   << 2 << "" << twice("units");
    QTest::newRow("--lesson twice") << QStringList{"--export",       "a.svg",    "--lesson",
                                                   "lesson.zulvano", "--lesson", "lesson.zulvano"}
                                    << 2 << "" << twice("lesson");
    QTest::newRow("--arithmetic twice")
        << QStringList{"--export",     "a.svg",    "--arithmetic", "legacy",
                       "--arithmetic", "standard", "--formula",    sine}
        << 2 << "" << twice("arithmetic");
    QTest::newRow("--size twice, without --export")
        << QStringList{"--size", "300x200", "--size", "400x300"} << 2 << "" << twice("size");
    QTest::newRow("two lesson files to open")
        << QStringList{"lesson.zulvano", "lesson.zulvano"} << 2 << ""
        << "ملف الدرس مذكور أكثر من مرة / more than one lesson file is given";
    QTest::newRow("a switch twice is on")
        << QStringList{"--export", "m.png",    "--formula", sine,
                       "--mirror", "--mirror", "--integer", "--integer"}
        << 0 << "m.png"
        << "";
}

void TestCommandLine::exitCodes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, written);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    sharing::Lesson lesson;
    lesson.curves = {{kSine, 12, false, false, true}};
    sharing::writeLessonFile(dir.filePath(QStringLiteral("lesson.zulvano")), lesson);

    const Run result = run(dir.path(), arguments);
    const QString output = QString::fromUtf8(result.output + result.error);
    QVERIFY2(output.contains(printed), qPrintable(output));
    QCOMPARE(result.exitCode, exitCode);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QStringList expected{QStringLiteral("lesson.zulvano")};
    if (!written.isEmpty()) expected << written;
    expected.sort();
    QCOMPARE(files, expected);
    if (!written.isEmpty()) QVERIFY(QFileInfo(dir.filePath(written)).size() > 500);
}

void TestCommandLine::usageErrorsAreArabicFirst_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("english");  // the English half of the first line
    const QString sine = kSine;
    // Qt's parser finds these; it says them in English only.
    QTest::newRow("unknown option") << QStringList{"--foo"} << "unknown option 'foo'";
    QTest::newRow("two unknown options")
        << QStringList{"--foo", "-bar"} << "unknown options 'foo', 'bar'";
    QTest::newRow("a value missing")
        << QStringList{"--formula", sine, "--export"} << "--export needs a value";
    QTest::newRow("a value given to a switch")
        << QStringList{"--mirror=yes"} << "--mirror takes no value";
    // The program's own.
    QTest::newRow("bad size") << QStringList{"--export", "a.svg",     "--size",
                                             "0x0",      "--formula", sine}
                              << "bad --size: 0x0 (WxH, each from 1 to 10000)";
    QTest::newRow("bad units") << QStringList{"--export", "a.svg",     "--units",
                                              "1,40",     "--formula", sine}
                               << "bad --units: 1,40 (UX,UY, each from 2 to 8388608)";
    QTest::newRow("bad origin")
        << QStringList{"--export", "a.svg", "--origin", "middle", "--formula", sine}
        << "bad --origin: middle (X,Y, two whole numbers, each from -16777216 to 16777216)";
    QTest::newRow("origin farther than a zoom reaches")
        << QStringList{"--export", "a.svg", "--origin", "16777217,0", "--formula", sine}
        << "bad --origin: 16777217,0 (X,Y, two whole numbers, each from -16777216 to 16777216)";
    QTest::newRow("bad arithmetic")
        << QStringList{"--export", "a.svg", "--arithmetic", "exact", "--formula", sine}
        << "bad --arithmetic: exact (standard or legacy)";
    QTest::newRow("unknown output format") << QStringList{"--export", "a.bmp", "--formula", sine}
                                           << "the output must end in .svg, .pdf or .png";
    QTest::newRow("nothing to draw")
        << QStringList{"--export", "a.svg"} << "--export needs a --formula or a --lesson";
    QTest::newRow("export option without --export")
        << QStringList{"--units", "30,30"} << "--units needs --export";
    QTest::newRow("self-test with export")
        << QStringList{"--self-test", "--export", "a.svg", "--formula", sine}
        << "--self-test opens the window; not with --export";
    QTest::newRow("export with a file to open")
        << QStringList{"--export", "a.svg", "lesson.zulvano"}
        << "--export takes no file to open; use --lesson";
    QTest::newRow("repeated option") << QStringList{"--export", "a.svg", "--export", "b.svg"}
                                     << "--export is given more than once";
}

// Exit code 2 and two lines on standard error: what was wrong, in Arabic and then in English
// ("Arabic / English", the English half without an Arabic letter), then the usage line.
void TestCommandLine::usageErrorsAreArabicFirst() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, english);
    QTemporaryDir dir;
    const Run result = run(dir.path(), arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.output.isEmpty());
    const QString error = QString::fromUtf8(result.error);
    const QStringList lines = error.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);  // two lines and what follows the last line end
    QVERIFY2(lines[1].startsWith(QStringLiteral("الاستعمال / usage: zulvano")), qPrintable(error));
    const qsizetype slash = lines[0].indexOf(QStringLiteral(" / "));
    QVERIFY2(slash > 0, qPrintable(error));
    const QString arabic = lines[0].left(slash);
    QVERIFY2(isArabicLetter(arabic.front()), qPrintable(error));
    QCOMPARE(lines[0].mid(slash + 3), english);
    QVERIFY(std::none_of(english.begin(), english.end(), isArabicLetter));
}

void TestCommandLine::echoedTextHoldsNoControlCharacter_data() {
    QTest::addColumn<QString>("formula");  // the formula of lesson.zulvano
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");  // how standard error shows what was echoed
    const QStringList fromLesson{"--export", "out.svg", "--lesson", "lesson.zulvano"};
    // A lesson's formula is the checker's to refuse, and its box is echoed after it.
    QTest::newRow("a terminal title sequence in a lesson's formula")
        << QStringLiteral("س\u001b]0;title\u0007") << fromLesson << 1
        << QStringLiteral("سU+001B]0;titleU+0007: ");
    QTest::newRow("a carriage return")
        << QStringLiteral("س\r+1") << fromLesson << 1 << QStringLiteral("سU+000D+1: ");
    QTest::newRow("a NUL") << QStringLiteral("س\u0000+1") << fromLesson << 1
                           << QStringLiteral("سU+0000+1: ");
    QTest::newRow("a right-to-left override")
        << QStringLiteral("س\u202e+1") << fromLesson << 1 << QStringLiteral("سU+202E+1: ");
    QTest::newRow("a C1 control (CSI)")
        << QStringLiteral("س\u009b2J") << fromLesson << 1 << QStringLiteral("سU+009B2J: ");
    QTest::newRow("DEL") << QStringLiteral("س\u007f") << fromLesson << 1
                         << QStringLiteral("سU+007F: ");
    // What the command line itself holds (it cannot hold a NUL).
    QTest::newRow("an escape in a typed formula")
        << QString()
        << QStringList{"--export", "out.svg", "--formula", QStringLiteral("س\u001b[2J")} << 1
        << QStringLiteral("سU+001B[2J: ");
    QTest::newRow("an escape in the output's folder")
        << QString()
        << QStringList{"--export", QStringLiteral("absent\u001b]0;x\u0007/out.svg"), "--formula",
                       kSine}
        << 1 << QStringLiteral("absentU+001B]0;xU+0007/out.svg: ");
    QTest::newRow("an escape in a missing lesson's name")
        << QString()
        << QStringList{"--export", "out.svg", "--lesson",
                       QStringLiteral("none\u001b[2J\u2066.zulvano")}
        << 1 << QStringLiteral("noneU+001B[2J");
    QTest::newRow("an escape in a bad value")
        << QString()
        << QStringList{"--export",  "out.svg", "--size", QStringLiteral("1x1\r\u001b[31m"),
                       "--formula", kSine}
        << 2 << QStringLiteral("1x1U+000DU+001B[31m");
}

// Standard error holds no control character and no direction control: no byte below 0x20
// but the line ends, no DEL, no C1 control, no mark, embedding, override or isolate. What was
// echoed is there with those characters named by their codes, every other character as it is.
void TestCommandLine::echoedTextHoldsNoControlCharacter() {
    QFETCH(QString, formula);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    if (!formula.isEmpty()) writeLesson(dir.filePath(QStringLiteral("lesson.zulvano")), formula);
    const Run result = run(dir.path(), arguments);
    QCOMPARE(result.exitCode, exitCode);
    for (const char byte : result.error) {
        QVERIFY2(byte == '\n' || (static_cast<quint8>(byte) >= 0x20 && byte != 0x7F),
                 qPrintable(QStringLiteral("byte %1 in: ").arg(static_cast<quint8>(byte)) +
                            QString::fromUtf8(result.error.toPercentEncoding(" "))));
    }
    const QString error = QString::fromUtf8(result.error);
    for (const QChar c : error) {
        const char16_t u = c.unicode();
        const bool control = (u >= 0x80 && u <= 0x9F) || u == 0x061C || u == 0x200E ||
                             u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
                             (u >= 0x2066 && u <= 0x2069);
        QVERIFY2(
            !control,
            qPrintable(QStringLiteral("U+%1 in %2").arg(u, 4, 16, QLatin1Char('0')).arg(error)));
    }
    QVERIFY2(error.contains(shown), qPrintable(error));
}

void TestCommandLine::lessonErrorNamesTheLesson_data() {
    QTest::addColumn<QByteArray>("lesson");  // the bytes of bad.zulvano; null: no such file
    QTest::newRow("damaged lesson") << QByteArray("{\"format\": ");
    QTest::newRow("missing lesson") << QByteArray();
}

// The lesson is at fault, so its name leads the message; the output, never written, is not
// named at all.
void TestCommandLine::lessonErrorNamesTheLesson() {
    QFETCH(QByteArray, lesson);
    QTemporaryDir dir;
    if (!lesson.isNull()) {
        QFile file(dir.filePath(QStringLiteral("bad.zulvano")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lesson);
    }
    const Run result = run(dir.path(), {QStringLiteral("--export"), QStringLiteral("out.svg"),
                                        QStringLiteral("--lesson"), QStringLiteral("bad.zulvano")});
    QCOMPARE(result.exitCode, 1);
    const QString error = QString::fromUtf8(result.error);
    QVERIFY2(error.contains(QStringLiteral("bad.zulvano")), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("out.svg")), qPrintable(error));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.svg"))));
}

void TestCommandLine::qtMessagesStayOff_data() {
    QTest::addColumn<QByteArray>("background");  // the PNG of the lesson's background
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("lines");  // on standard error
    // Qt's image reader warns in English, "qt.gui.imageio: ... allocation limit" and
    // "libpng error: ...", before the lesson reader refuses the picture.
    QTest::newRow("a picture beyond the allocation limit") << hugePng() << 1 << 1;
    const QByteArray png = smallPng();
    QTest::newRow("a picture cut short") << png.left(png.size() / 2) << 1 << 1;
    // Without a runtime folder Qt warns about it ("QStandardPaths: XDG_RUNTIME_DIR not set").
    QTest::newRow("a good lesson") << png << 0 << 0;
}

// Standard error holds the program's own line, in Arabic, and nothing of Qt's.
void TestCommandLine::qtMessagesStayOff() {
    QFETCH(QByteArray, background);
    QFETCH(int, exitCode);
    QFETCH(int, lines);
    QTemporaryDir dir;
    writeLesson(dir.filePath(QStringLiteral("lesson.zulvano")), kSine, background);
    const Run result =
        run(dir.path(), {QStringLiteral("--export"), QStringLiteral("out.png"),
                         QStringLiteral("--lesson"), QStringLiteral("lesson.zulvano")});
    QCOMPARE(result.exitCode, exitCode);
    const QString error = QString::fromUtf8(result.error);
    QVERIFY2(error.count(QLatin1Char('\n')) == lines, qPrintable(error));
    if (lines > 0) {
        QVERIFY2(isArabicLetter(error.front()) && error.contains(QStringLiteral("lesson.zulvano")),
                 qPrintable(error));
    }
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("out.png"))), exitCode == 0);
}

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
