// SPDX-License-Identifier: GPL-3.0-or-later

// The program's --export run as a process onto each kind of output target: a pipe, a device
// node, a socket or a folder, named directly or through links, is refused with exit code 1
// and an Arabic line naming the file, and stays exactly as it was; a link to a regular
// file is written through; a link to a missing file makes it.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/error_texts.h"
#include "tests/support/output_targets.h"

using output_targets::Kind;

namespace {

// The text without the direction marks and isolates that lay a message out in a box: a
// terminal may be given the message with or without them.
QString withoutMarks(QString text) {
    text.removeIf([](QChar c) {
        return c.unicode() == 0x200E || c.unicode() == 0x200F ||
               (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    });
    return text;
}

}  // namespace

class TestOutputTargets : public QObject {
    Q_OBJECT

private slots:
    void exportOntoTarget_data();
    void exportOntoTarget();
    void sizeLimitIsAnErrorInWords();
};

void TestOutputTargets::exportOntoTarget_data() {
    QTest::addColumn<Kind>("kind");
    output_targets::addRows();
}

void TestOutputTargets::exportOntoTarget() {
    QFETCH(Kind, kind);
    QTemporaryDir dir;
    const output_targets::Made made =
        output_targets::make(kind, dir.path(), QStringLiteral("out.svg"));
    if (!made.skipped.isEmpty()) QSKIP(qPrintable(made.skipped));
    // The name as the user types it, from the folder the program runs in.
    const QString typed = QDir(dir.path()).relativeFilePath(made.path);
    const QStringList before = output_targets::snapshot(dir.path());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(dir.path());
    program.start(
        QStringLiteral(ZULVANO_PROGRAM),
        {QStringLiteral("--export"), typed, QStringLiteral("--formula"), QStringLiteral("س")});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromUtf8(program.readAllStandardError());

    if (output_targets::refused(kind) || kind == Kind::MissingFolder) {
        const QString expected =
            kind == Kind::MissingFolder
                ? error_texts::cannotWrite(typed, error_texts::kNoSuchFile)
                : error_texts::refusedToWrite(typed, output_targets::whatStandsThere(kind));
        QVERIFY2(withoutMarks(errors).contains(withoutMarks(expected)), qPrintable(errors));
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(output_targets::snapshot(dir.path()), before);
    } else {
        QVERIFY2(program.exitCode() == 0, qPrintable(errors));
        const QString end =
            kind == Kind::LinkToFile ? output_targets::kLinkedFile : output_targets::kMissingFile;
        QFile written(dir.filePath(end));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray svg = written.readAll();
        QVERIFY(svg.contains("<svg"));
        QCOMPARE(output_targets::snapshot(dir.path()),
                 output_targets::writtenThrough(before, end, svg));
    }
}

// A shell's file-size limit would end the program with a signal halfway through the writing;
// the program reports it as a write error that names the file, and leaves nothing behind.
void TestOutputTargets::sizeLimitIsAnErrorInWords() {
    QTemporaryDir dir;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(dir.path());
    program.setChildProcessModifier([] {
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(ZULVANO_PROGRAM),
                  {QStringLiteral("--export"), QStringLiteral("big.png"), QStringLiteral("--size"),
                   QStringLiteral("2000x2000"), QStringLiteral("--formula"), QStringLiteral("س")});
    QVERIFY(program.waitForFinished(60000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(withoutMarks(errors).contains(withoutMarks(
                 error_texts::cannotWrite(QStringLiteral("big.png"), error_texts::kSizeLimit))),
             qPrintable(errors));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TestOutputTargets)
#include "tst_output_targets.moc"
