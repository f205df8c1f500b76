// SPDX-License-Identifier: GPL-3.0-or-later

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/free_display.h"

// The program started as a user starts it.
class TestZulvanoProgram : public QObject {
    Q_OBJECT

private slots:
    void saysSoWithoutADisplay_data();
    void saysSoWithoutADisplay();
    void runsItsChecksWithoutADisplay_data();
    void runsItsChecksWithoutADisplay();
};

namespace {

// The environment of a session with no display at all, and no Qt platform chosen.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        environment.remove(QLatin1String(name));
    }
    return environment;
}

}  // namespace

void TestZulvanoProgram::saysSoWithoutADisplay_data() {
    QTest::addColumn<QString>("display");  // empty: DISPLAY unset
    QTest::newRow("no display named") << QString();
    // A display number with no X server behind it.
    QTest::newRow("no server at the display") << free_display::find();
}

// Started with no Qt platform chosen, so Qt would take X11: the program says in one line
// that it cannot open the display, and ends with exit code 1 (Qt would abort).
void TestZulvanoProgram::saysSoWithoutADisplay() {
    QFETCH(QString, display);
    QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment environment = withoutDisplay();
    if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(ZULVANO_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             QStringLiteral("لا يمكن فتح الشاشة (DISPLAY=%1) / cannot open the display\n")
                 .arg(display));
    QVERIFY(program.readAllStandardOutput().isEmpty());
    // Nothing was written where it ran.
    QVERIFY(QDir(folder.path()).isEmpty());
}

void TestZulvanoProgram::runsItsChecksWithoutADisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");  // a pattern for the whole of standard output
    QTest::newRow("version") << QStringLiteral("--version")
                             << QRegularExpression::escape(
                                    QStringLiteral("zulvano " ZULVANO_VERSION "\n"));
    // The real window, shown and painted on Qt's offscreen platform, which the option chooses.
    QTest::newRow("self-test") << QStringLiteral("--self-test")
                               << QStringLiteral(
                                      "zulvano: self-test: the window is shown, [1-9][0-9]* x "
                                      "[1-9][0-9]*\n");
}

// What an installed package is checked with works where no display opens (a build machine, a
// terminal over ssh): exit code 0 and the expected line, and nothing written where it ran.
void TestZulvanoProgram::runsItsChecksWithoutADisplay() {
    QFETCH(QString, option);
    QFETCH(QString, output);
    QTemporaryDir folder;
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(ZULVANO_PROGRAM), {option});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString standardError = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(program.exitCode() == 0, qPrintable(standardError));
    const QString standardOutput = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output))
                 .match(standardOutput)
                 .hasMatch(),
             qPrintable(standardOutput));
    QVERIFY(QDir(folder.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestZulvanoProgram)
#include "tst_zulvano_program.moc"
