// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "formula/checker.h"
#include "formula/notation.h"
#include "plotting/frame_lines.h"
#include "plotting/tracer.h"
#include "tests/plotting/scene.h"

namespace {

// Runs plot-probe as a child process and checks its exit code, its standard output and the two BMP
// files it writes. For whole drawings, reference() repeats the work in process with the formula
// and plotting libraries, and writesBothSurfaces() compares messages and pixels with that result.
// kFrame passes the probe the same frame that reference() hard-codes, so the two must change
// together. The remaining tests look at single pixels, a message text, refused arguments (exit
// code 2) and files that cannot be written (exit code 1).
struct Run {
    int exitCode = -1;
    QStringList lines;  // standard output
};

// A folder given here becomes the child's working directory, so files named by a relative prefix
// land in it.
Run runProbe(const QStringList& arguments, const QString& folder = QString()) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(QStringLiteral(PLOT_PROBE), arguments);
    // Also reached when the program could not be started; qFatal ends the whole test program, not
    // just the current test.
    if (!process.waitForFinished(60000)) qFatal("plot-probe did not finish");
    Run run;
    // A crash becomes -1, which matches none of the codes 0, 1 and 2 that the tests expect.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Skipping empty parts drops the piece after the last newline, so the number of lines equals
    // the number of messages.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return run;
}

// The header of a BMP file: its size and bits per pixel.
struct BmpHeader {
    int width = 0, height = 0, bitsPerPixel = 0;
};

// Returns zeros for a file that is missing, too short or without the "BM" mark, so the caller's
// comparison with 615 or 24 fails without a separate error path.
BmpHeader readHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(30);
    // 30 bytes are enough: the last field read starts at 28 and is two bytes long.
    if (head.size() < 30 || !head.startsWith("BM")) return {};
    // Reads a little-endian number from its highest byte down. A width of 615 is stored as 67 02
    // 00 00 in hex: v becomes 0, 0, 2, then 2 * 256 + 103 = 615.
    const auto le = [&](int at, int bytes) {
        int v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    // A negative height in a BMP marks rows stored from the top down, so only its magnitude is
    // compared.
    return {le(18, 4), std::abs(le(22, 4)), le(28, 2)};
}

// Both callbacks do nothing, so the reference trace runs straight through without waiting or
// reacting to input.
class NoPause : public plotting::TraceHost {
public:
    void pause(std::chrono::microseconds) override {}
    void handleInput() override {}
};

// What plot-probe should produce, made here with the libraries: the surfaces, the boxes and
// the note under a curve with gaps.
struct Expected {
    QImage window, picture;
    QStringList lines;
};

Expected reference(const QString& typed, bool mirror, bool integer, formula::Arithmetic arithmetic) {
    test::Scene scene(615, 473, 307, 236, 40, 40);
    // Drawn before the formula is checked, so a refused formula still yields surfaces with the
    // frame lines, and the probe's files must show the same.
    plotting::DrawLines(scene.frame, scene.surfaces);
    formula::Text text = formula::cp1256FromUtf8(typed.toStdString());
    formula::correct(text);
    // Drops one trailing tatweel, after the correction and before the check; the "short form,
    // trailing tatweel" row goes through here.
    if (!text.empty() && text.back() == formula::ch::Tatweel) text.pop_back();
    formula::CollectingReporter check, trace;
    formula::Text coded;
    QString note;
    // FindError returns true for a refused formula. Then nothing is traced, the note stays empty
    // and the messages are those collected in check.
    if (!formula::FindError(text, coded, check)) {
        toolkit::SpinModel Countx(2, 240, 5, 40), CountY(2, 240, 5, 40);
        plotting::TraceOptions options;
        options.IntegerPartOnly = integer;
        options.arithmetic = arithmetic;
        NoPause host;
        plotting::CurveTracer tracer(scene.frame, options, scene.surfaces, Countx, CountY, trace,
                                     host);
        // The mirror image is asked for as a count of two passes.
        tracer.DrawFunction(coded, mirror ? 2 : 1);
        note = plotting::UndefinedNote(tracer.summary());
    }
    Expected e{scene.windowImage, scene.pictureImage, {}};
    // Messages of the check come before those of the trace, and the note comes last; the test
    // compares the lines in this order.
    for (const auto* r : {&check, &trace}) {
        for (const auto& box : r->boxes)
            e.lines << QString::fromStdString(formula::utf8FromCp1256(box));
    }
    if (!note.isEmpty()) e.lines << note;
    return e;
}

// The origin is half the area rounded down: 615 / 2 gives 307 and 473 / 2 gives 236. Tests append
// further options, the formula and the output prefix.
const QStringList kFrame = {"--area", "615x473", "--origin", "307,236", "--units", "40,40"};

}  // namespace

class TestPlotProbe : public QObject {
    Q_OBJECT

private slots:
    void writesBothSurfaces_data();
    void writesBothSurfaces();
    void colours();
    void boxShowsTheTypedCharacter();
    void badArguments_data();
    void badArguments();
    void unwritableFiles();
};

void TestPlotProbe::writesBothSurfaces_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("arithmetic");  // the option's value; empty: not given
    QTest::addColumn<bool>("note");           // a line under a curve with gaps
    const QString legacy = QStringLiteral("legacy");
    QTest::newRow("sine") << "جـا(س)" << false << false << 0 << legacy << false;
    QTest::newRow("mirror image") << "س" << true << false << 0 << legacy << false;
    QTest::newRow("whole numbers") << "س" << false << true << 0 << legacy << false;
    QTest::newRow("short form, trailing tatweel") << "ي(س)ـ" << false << false << 0 << legacy << false;
    // The zero divisor is reported once in each of the two passes, hence two boxes. The standard
    // arithmetic row for the same formula expects no box and a single note instead.
    QTest::newRow("division by the variable, both passes")
        << "1\\س" << true << false << 2 << legacy << false;
    QTest::newRow("refused: two operators, operator last")
        << "1+*" << false << false << 2 << legacy << false;
    QTest::newRow("refused: empty") << "" << false << false << 1 << legacy << false;
    // The standard arithmetic is the default.
    QTest::newRow("standard: parabola") << "1-س^2" << false << false << 0 << QString() << false;
    QTest::newRow("standard: parabola, named")
        << "1-س^2" << true << true << 0 << QStringLiteral("standard") << false;
    QTest::newRow("standard: division by the variable, no box")
        << "1\\س" << true << false << 0 << QString() << true;
    QTest::newRow("standard: refused: operator last") << "س+" << false << false << 1 << QString()
                                                     << false;
}

void TestPlotProbe::writesBothSurfaces() {
    QFETCH(QString, formula);
    QFETCH(bool, mirror);
    QFETCH(bool, integer);
    QFETCH(int, boxes);
    QFETCH(QString, arithmetic);
    QFETCH(bool, note);
    QTemporaryDir dir;
    const QString prefix = dir.filePath("out");
    QStringList args = kFrame;
    if (mirror) args << "--mirror";
    if (integer) args << "--integer";
    // Without the option the probe uses its own default. The reference below takes Standard for
    // anything but "legacy", so the rows with an empty value also pin that default.
    if (!arithmetic.isEmpty()) args << "--arithmetic" << arithmetic;
    args << formula << prefix;

    const Run run = runProbe(args);
    QCOMPARE(run.exitCode, 0);

    const Expected expected = reference(formula, mirror, integer,
                                        arithmetic == QStringLiteral("legacy")
                                            ? formula::Arithmetic::Legacy
                                            : formula::Arithmetic::Standard);
    QCOMPARE(run.lines, expected.lines);
    // The reference comes from the same libraries, so an error shared by both would go unnoticed
    // in the comparison above; the count written in the row is an independent check. It also keeps
    // the indexing below within range.
    QCOMPARE(run.lines.size(), boxes + (note ? 1 : 0));
    for (int i = 0; i < boxes; ++i) QVERIFY(run.lines[i].startsWith(QStringLiteral("خطأ: ")));
    if (note) QCOMPARE(run.lines.back(), QStringLiteral("قسمة على الصفر عند بعض قيم س"));

    for (const auto& [suffix, image] : {std::pair{".window.bmp", &expected.window},
                                        std::pair{".picture.bmp", &expected.picture}}) {
        const QString path = prefix + suffix;
        const BmpHeader header = readHeader(path);
        QCOMPARE(header.width, 615);
        QCOMPARE(header.height, 473);
        QCOMPARE(header.bitsPerPixel, 24);
        // QImage equality takes the pixel format into account, so the loaded file is converted
        // before comparing.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), *image);
    }
}

void TestPlotProbe::colours() {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("c");
    // The formula is the constant -1000: at 40 pixels a unit its line lies 40000 rows below the
    // origin, far outside the picture, so it cannot cover the sampled pixels. It also shows that a
    // leading minus is not taken for an option, and the two colours cover lower and upper case
    // digits.
    const Run run = runProbe(QStringList(kFrame) << "--line"
                                                 << "ff0000"
                                                 << "--back"
                                                 << "FFFFFF"
                                                 << "-1000" << prefix);
    QCOMPARE(run.exitCode, 0);
    const QImage picture(prefix + ".picture.bmp");
    QCOMPARE(QColor(picture.pixel(5, 5)), QColor(Qt::white));
    // Row 236 is the x axis. ff0000 xor ffffff is 00ffff, and its inverse is ff0000 again.
    QCOMPARE(QColor(picture.pixel(1, 236)), QColor(Qt::red));  // not (red xor white) is red
    // Column 266, row 196: one unit left of and above the origin, with the dot one column further
    // left.
    QCOMPARE(QColor(picture.pixel(307 - 40 - 1, 236 - 40)), QColor(Qt::red));  // a grid dot
}

// A character outside the formula's code page is named as it was typed.
void TestPlotProbe::boxShowsTheTypedCharacter() {
    QTemporaryDir dir;
    const Run run = runProbe(QStringList(kFrame) << "سж+1" << dir.filePath("z"));
    // A refused formula is not a failed run: the probe exits with 0 and tells of the refusal on
    // standard output.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    QVERIFY(run.lines[0].startsWith(QStringLiteral("خطأ: ")));
    QVERIFY(run.lines[0].contains(QStringLiteral("ж")));
}

void TestPlotProbe::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    // Complete except for the output prefix. Rows built on it add a prefix so that only the fault
    // they name is left; "no prefix" uses it as it is.
    const QStringList ok = QStringList(kFrame) << "س";
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("no area") << QStringList{"--origin", "1,1", "--units", "40,40", "س", "p"};
    QTest::newRow("zero width") << QStringList{"--area",  "0x10",  "--origin", "1,1",
                                               "--units", "40,40", "س",        "p"};
    QTest::newRow("height missing")
        << QStringList{"--area", "10x", "--origin", "1,1", "--units", "40,40", "س", "p"};
    QTest::newRow("unit below 2") << QStringList{"--area",  "10x10", "--origin", "1,1",
                                                 "--units", "1,40",  "س",        "p"};
    QTest::newRow("not a colour") << (QStringList(ok) << "--line"
                                                      << "GGGGGG"
                                                      << "p");
    QTest::newRow("unknown option") << (QStringList(ok) << "--fast"
                                                        << "p");
    QTest::newRow("no prefix") << ok;
    QTest::newRow("three words") << (QStringList(ok) << "p"
                                                     << "q");
    QTest::newRow("option without its value") << (QStringList(ok) << "p"
                                                                  << "--back");
    QTest::newRow("unknown arithmetic") << (QStringList(ok) << "--arithmetic"
                                                            << "exact"
                                                            << "p");
}

void TestPlotProbe::badArguments() {
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    // The rows use relative prefixes such as "p", so running inside the empty folder lets the last
    // check catch a file written in spite of the refusal.
    const Run run = runProbe(args, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.lines.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestPlotProbe::unwritableFiles() {
    QTemporaryDir dir;
    Run run = runProbe(QStringList(kFrame) << "س" << dir.filePath("missing/folder/out"));
    // The parent folders do not exist, so the output files cannot be created; this gives 1,
    // distinct from the 2 for bad arguments.
    QCOMPARE(run.exitCode, 1);

    // A directory where the picture file should go: the window file is written, the
    // picture file is not, and the run is a failure.
    QVERIFY(QDir(dir.path()).mkdir("x.picture.bmp"));
    run = runProbe(QStringList(kFrame) << "س" << dir.filePath("x"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(QFileInfo(dir.filePath("x.picture.bmp")).isDir());
    // Reading 24 bits per pixel back shows that the window file got a real BMP header although the
    // other file failed.
    QCOMPARE(readHeader(dir.filePath("x.window.bmp")).bitsPerPixel, 24);
}

QTEST_MAIN(TestPlotProbe)
#include "tst_plot_probe.moc"
