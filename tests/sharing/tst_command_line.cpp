// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line run as a process with no display: exit codes, what it prints
// and which files it writes.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "sharing/lesson_file.h"

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
};

void TestCommandLine::exitCodes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("written");  // the file that must exist afterwards, or ""
    QTest::addColumn<QString>("printed");  // found in standard output or error
    const QString sine = QStringLiteral("جـا(س)");
    QTest::newRow("version") << QStringList{"--version"} << 0 << "" << "zulvano 1.";
    QTest::newRow("help in Arabic and English")
        << QStringList{"--help"} << 0 << "" << "exit codes: 0 done, 1 a formula refused";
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
}

void TestCommandLine::exitCodes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, written);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    sharing::Lesson lesson;
    lesson.curves = {{QStringLiteral("جـا(س)"), 12, false, false, true}};
    sharing::writeLessonFile(dir.filePath(QStringLiteral("lesson.zulvano")), lesson);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display at all, and no platform chosen: the command line chooses its own.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(ZULVANO_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString output = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(output.contains(printed), qPrintable(output));
    QCOMPARE(program.exitCode(), exitCode);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QStringList expected{QStringLiteral("lesson.zulvano")};
    if (!written.isEmpty()) expected.prepend(written);
    QCOMPARE(files, expected);
    if (!written.isEmpty()) QVERIFY(QFileInfo(dir.filePath(written)).size() > 500);
}

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
