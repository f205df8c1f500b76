// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "tests/support/error_texts.h"
#include "form_fixture.h"
#include "toolkit/color_grid.h"

using window::TFuncForm;

namespace {

// Checks how the window restores the two marks of its colour grid from the settings file at start
// and writes them back on leaving. Each test prepares the file, or an obstacle in its place,
// before createAndShow, because the content is taken in only then. It then compares the grid's
// indices, the message boxes recorded by the fixture and the bytes on disk. The table-driven tests
// take their rows from the slot of the same name ending in _data.
const char kSettings[] = "colors.yyy";
const QString kNotANumber = QStringLiteral("قيمة رقمية غير صالحة في الملف colors.yyy");

// The QFile destructor closes the file on return, so the bytes are on disk before the window is
// created. A failed check here returns from this helper only; the calling test runs on with the
// failure recorded.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// The marker keeps a file that can't be opened apart from an empty one, which gives an empty
// array.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// Qt Test runs a table-driven slot once for each row, and each run builds its own FormFixture.
class TestColorSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void readAtStartUp_data();
    void readAtStartUp();
    void boundedValuesAreWrittenBack();
    void exitWritesTheGridIndices_data();
    void exitWritesTheGridIndices();
    void writeFailureIsReportedAndTheWindowCloses_data();
    void writeFailureIsReportedAndTheWindowCloses();
};

void TestColorSettings::readAtStartUp_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("background");
    QTest::addColumn<QString>("box");  // the standard error box's text, if one is shown

    // Without a file the grid keeps its own marks, 11 and 10, and no box appears.
    QTest::newRow("no file") << false << QByteArray() << 11 << 10 << QString();
    QTest::newRow("written by the program")
        << true << QByteArray("9\r\n0\r\n") << 9 << 0 << QString();
    QTest::newRow("second number on a line ignored")
        << true << QByteArray("12 34\r\n5\r\n") << 12 << 5 << QString();
    // Unlike a missing file, an existing file with a missing line gives 0 for that value, without
    // a box.
    QTest::newRow("empty file") << true << QByteArray() << 0 << 0 << QString();
    QTest::newRow("one line") << true << QByteArray("7\r\n") << 7 << 0 << QString();
    // Reading stops at the bad first line: the valid 3 after it isn't taken, so the background
    // stays 10.
    QTest::newRow("a letter") << true << QByteArray("a\r\n3\r\n") << 11 << 10
                              << kNotANumber;
    QTest::newRow("bad second value keeps the first")
        << true << QByteArray("9\r\nx\r\n") << 9 << 10 << kNotANumber;
    // Numbers outside the grid's 0 to 15 are moved to the nearest end silently: 99 becomes 15 and
    // -4 becomes 0.
    QTest::newRow("above 15 and below 0")
        << true << QByteArray("99\r\n-4\r\n") << 15 << 0 << QString();
    // 4294967296 is 2 to the power 32. It counts as an invalid number instead of wrapping round to
    // 0, and the 1 after it isn't read.
    QTest::newRow("beyond 32 bits") << true << QByteArray("4294967296\r\n1\r\n") << 11 << 10
                                    << kNotANumber;
}

void TestColorSettings::readAtStartUp() {
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(int, foreground);
    QFETCH(int, background);
    QFETCH(QString, box);

    FormFixture f;
    if (present) writeFile(f.path(kSettings), content);
    TFuncForm& form = f.createAndShow();

    auto* grid = f.find<toolkit::ColorGrid>("funcColorBtn");
    QCOMPARE(grid->ForegroundIndex(), foreground);
    QCOMPARE(grid->BackgroundIndex(), background);
    // The file restores the grid's marks only; the colours stay until the user picks one.
    QCOMPARE(form.frame().LineColor, QColor(255, 255, 0));
    QCOMPARE(form.frame().BackColor, QColor(0, 0, 255));
    QVERIFY(!grid->isVisible());

    if (box.isEmpty()) {
        QVERIFY(f.dialogs.messages.isEmpty());
    } else {
        // The count is checked first because a failed QCOMPARE leaves the test, so messages[0] is
        // never read from an empty list.
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].title, QStringLiteral("خطأ"));
        QCOMPARE(f.dialogs.messages[0].text, box);
        QCOMPARE(f.dialogs.messages[0].icon, toolkit::MessageIcon::Error);
        QCOMPARE(f.dialogs.messages[0].buttons, toolkit::MessageButtons::Ok);
    }
    // The window opens as usual, on its about panel.
    QVERIFY(form.isVisible());
    QVERIFY(f.find<QWidget>("OkBtn")->isVisible());
    // The settings file is only read at start.
    QCOMPARE(contentOf(f.path(kSettings)), present ? content : QByteArray("<missing>"));
}

// The text after 99 is ignored, the two values are bounded to 15 and 0 at start, and leaving
// replaces the old content with these bounded numbers.
void TestColorSettings::boundedValuesAreWrittenBack() {
    FormFixture f;
    writeFile(f.path(kSettings), "99 and more\r\n-4\r\n");
    f.createAndShow();
    f.find<QAction>("ExitM")->trigger();
    QCOMPARE(contentOf(f.path(kSettings)), QByteArray("15\r\n0\r\n"));
}

void TestColorSettings::exitWritesTheGridIndices_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("foreground");  // set on the grid before leaving; -1: untouched
    QTest::addColumn<bool>("exitRequested");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("exit command") << "ExitM" << -1 << true << QByteArray("11\r\n10\r\n");
    QTest::newRow("return button") << "FuncCloseBtn" << -1 << true << QByteArray("11\r\n10\r\n");
    // Closing the window directly saves the indices as well, but leaves ExitRequested false.
    QTest::newRow("close box") << "close" << -1 << false << QByteArray("11\r\n10\r\n");
    QTest::newRow("changed grid") << "ExitM" << 9 << true << QByteArray("9\r\n10\r\n");
}

void TestColorSettings::exitWritesTheGridIndices() {
    QFETCH(QString, how);
    QFETCH(int, foreground);
    QFETCH(bool, exitRequested);
    QFETCH(QByteArray, written);

    FormFixture f;
    TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    if (foreground >= 0) f.find<toolkit::ColorGrid>("funcColorBtn")->setForegroundIndex(foreground);
    // Neither the start nor the OK button creates the file, so what is found later was written by
    // leaving.
    QVERIFY(!QFile::exists(f.path(kSettings)));

    if (how == QLatin1String("ExitM")) {
        f.find<QAction>("ExitM")->trigger();
    } else if (how == QLatin1String("FuncCloseBtn")) {
        QTest::mouseClick(f.find<QPushButton>("FuncCloseBtn"), Qt::LeftButton);
    } else {
        form.close();
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(form.flags().ExitRequested, exitRequested);
    QCOMPARE(contentOf(f.path(kSettings)), written);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestColorSettings::writeFailureIsReportedAndTheWindowCloses_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("box");
    // Found at start: neither read nor written, and said so once.
    QTest::newRow("a folder named colors.yyy")
        << "folder" << QStringLiteral("الملف colors.yyy ليس ملفاً عادياً، فلن يُقرأ ولن يُكتب");
    // The system finds no folder to create the file in.
    QTest::newRow("the current folder removed") << "no folder"
                                                << error_texts::kNoSuchFile;
}

void TestColorSettings::writeFailureIsReportedAndTheWindowCloses() {
    QFETCH(QString, obstacle);
    QFETCH(QString, box);

    FormFixture f;
    if (obstacle == QLatin1String("folder")) {
        // The folder takes the settings file's name before the window exists, so the obstacle is
        // met at start.
        QVERIFY(QDir(f.path(QString())).mkdir(kSettings));
    } else {
        QVERIFY(QDir(f.path(QString())).mkdir(QStringLiteral("gone")));
        // The window looks for its settings in the current folder, so it has to start inside the
        // one that is removed later.
        QVERIFY(QDir::setCurrent(f.path(QStringLiteral("gone"))));
    }
    TFuncForm& form = f.createAndShow();
    if (obstacle != QLatin1String("folder")) {
        // Removed only after the start, so that just the write on leaving fails. The system must
        // allow a process's current folder to be deleted, as Linux does.
        QVERIFY(QDir(f.path(QString())).rmdir(QStringLiteral("gone")));
    }

    f.find<QAction>("ExitM")->trigger();
    QVERIFY(!form.isVisible());
    // Counted after leaving, this covers both moments: a folder reported at start must not bring a
    // second box at exit.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].title, QStringLiteral("خطأ"));
    QCOMPARE(f.dialogs.messages[0].text, box);
    QCOMPARE(f.dialogs.messages[0].icon, toolkit::MessageIcon::Error);
    if (obstacle == QLatin1String("folder")) {
        QVERIFY(QFileInfo(f.path(kSettings)).isDir());
        // No ordinary file, such as a partly written one, may be left beside the folder.
        QCOMPARE(QDir(f.path(QString())).entryList(QDir::Files), QStringList());
    }
}

QTEST_MAIN(TestColorSettings)
#include "tst_color_settings.moc"
