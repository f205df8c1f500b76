#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/free_display.h"

// The program started as a user starts it.
class TestZulvanoProgram : public QObject {
    Q_OBJECT

private slots:
    void saysSoWithoutADisplay_data();
    void saysSoWithoutADisplay();
};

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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        environment.remove(QLatin1String(name));
    }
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

QTEST_GUILESS_MAIN(TestZulvanoProgram)
#include "tst_zulvano_program.moc"
