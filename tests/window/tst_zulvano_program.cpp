#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The program started as a user starts it.
class TestZulvanoProgram : public QObject {
    Q_OBJECT

private slots:
    void saysSoWithoutADisplay();
};

void TestZulvanoProgram::saysSoWithoutADisplay() {
    QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(ZULVANO_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
    QVERIFY(program.exitCode() != 0);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(errors.contains(QLatin1String("no graphical display")), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("qt.qpa")), qPrintable(errors));
    QVERIFY(program.readAllStandardOutput().isEmpty());
    // Nothing was written where it ran.
    QVERIFY(QDir(folder.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestZulvanoProgram)
#include "tst_zulvano_program.moc"
