// SPDX-License-Identifier: GPL-3.0-or-later

// The colour settings file "colors.yyy" under failing files and hostile content, as the
// window meets it: read at start, written when the window closes.
//
// A failure is injected at every file operation of the read (open, read) and of the write
// (create, write, flush, close, rename) in turn, once failing only once and once failing
// from then on. Each time the window shows one standard error box with the file's error,
// goes on (it opens, or it closes as asked), keeps the old file byte-identical or writes
// the new one complete, and leaves no temporary file behind.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>

#include "form_fixture.h"
#include "tests/support/file_faults.h"
#include "tests/toolkit/fault_points.h"
#include "toolkit/color_grid.h"
#include "toolkit/file_access.h"

using fault_points::filesIn;
using fault_points::forEachFailurePoint;
using toolkit::FaultyFileAccess;
using window::TFuncForm;

Q_DECLARE_METATYPE(FaultyFileAccess::Persistence)

namespace {

const QString kSettings = QStringLiteral("colors.yyy");

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The standard error box with the text.
void checkErrorBox(const toolkit::MessageRequest& box, const QString& text) {
    QCOMPARE(box.title, QStringLiteral("خطأ"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, toolkit::MessageIcon::Error);
    QCOMPARE(box.buttons, toolkit::MessageButtons::Ok);
}

}  // namespace

class TestColorSettingsFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void cleanupTestCase() { fault_points::printTally("colour settings"); }

    void readAtStart_data() { addPersistence(); }
    void readAtStart();
    void writeAtClose_data() { addPersistence(); }
    void writeAtClose();
    void binaryGarbage_data();
    void binaryGarbage();

private:
    static void addPersistence() {
        QTest::addColumn<FaultyFileAccess::Persistence>("persistence");
        QTest::newRow("once") << FaultyFileAccess::Once;
        QTest::newRow("from then on") << FaultyFileAccess::FromThenOn;
    }

    FaultyFileAccess faults_;
};

void TestColorSettingsFaults::readAtStart() {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    const QByteArray settings("9\r\n0\r\n");

    const toolkit::ScopedFileAccess installed(faults_);
    forEachFailurePoint(faults_, "colour settings read", persistence, [&](int n) {
        FormFixture f;
        writeFile(f.path(kSettings), settings);
        faults_.failAt(n, persistence);
        TFuncForm& form = f.createAndShow();
        faults_.disarm();

        auto* grid = f.find<toolkit::ColorGrid>("funcColorBtn");
        if (faults_.injected()) {
            QCOMPARE(f.dialogs.messages.size(), 1);
            checkErrorBox(f.dialogs.messages[0],
                          fault_points::toolkitText(faults_.failedOperation()));
            // Nothing read is taken: the grid keeps its own marks.
            QCOMPARE(grid->ForegroundIndex(), 11);
            QCOMPARE(grid->BackgroundIndex(), 10);
        } else {
            QVERIFY(f.dialogs.messages.isEmpty());
            QCOMPARE(grid->ForegroundIndex(), 9);
            QCOMPARE(grid->BackgroundIndex(), 0);
        }
        // The window opens as usual, on its about panel.
        QVERIFY(form.isVisible());
        QVERIFY(f.find<QWidget>("OkBtn")->isVisible());
        QCOMPARE(contentOf(f.path(kSettings)), settings);
        QCOMPARE(filesIn(f.path(QString())), QStringList{kSettings});
        f.form.reset();  // closes without a close event: nothing is written
    });
}

void TestColorSettingsFaults::writeAtClose() {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    const QByteArray old("9\r\n0\r\n");

    const toolkit::ScopedFileAccess installed(faults_);
    forEachFailurePoint(faults_, "colour settings write", persistence, [&](int n) {
        FormFixture f;
        writeFile(f.path(kSettings), old);
        faults_.reset();
        TFuncForm& form = f.createAndShow();
        f.find<toolkit::ColorGrid>("funcColorBtn")->setForegroundIndex(3);
        QVERIFY(f.dialogs.messages.isEmpty());

        faults_.failAt(n, persistence);
        f.find<QAction>("ExitM")->trigger();
        faults_.disarm();

        // The window closes whatever happened to the file.
        QVERIFY(!form.isVisible());
        if (faults_.injected()) {
            QCOMPARE(f.dialogs.messages.size(), 1);
            checkErrorBox(f.dialogs.messages[0],
                          fault_points::toolkitText(faults_.failedOperation()));
            QCOMPARE(contentOf(f.path(kSettings)), old);
        } else {
            QVERIFY(f.dialogs.messages.isEmpty());
            QCOMPARE(contentOf(f.path(kSettings)), QByteArray("3\r\n0\r\n"));
        }
        QCOMPARE(filesIn(f.path(QString())), QStringList{kSettings});
    });
}

void TestColorSettingsFaults::binaryGarbage_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("foreground");  // -1: not checked (depends on the bytes)
    QTest::addColumn<int>("background");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("rewritten");  // at exit; a file refused at start is left alone

    const QString notANumber = QStringLiteral("قيمة رقمية غير صالحة في الملف colors.yyy");
    const QString tooLarge =
        QStringLiteral("الملف colors.yyy أكبر من 4 كيلوبايت، فلن يُقرأ ولن يُكتب");

    QByteArray noise(1 << 20, '\0');  // a megabyte of random bytes
    QRandomGenerator random(1256);
    for (char& c : noise) c = static_cast<char>(random.bounded(256));
    noise[0] = 'x';  // not a number, whatever follows
    QTest::newRow("a megabyte of noise") << noise << 11 << 10 << tooLarge << false;
    QTest::newRow("four kilobytes of noise") << noise.left(4096) << 11 << 10 << notANumber
                                             << true;

    QByteArray everyByte;
    for (int b = 255; b >= 0; --b) everyByte += static_cast<char>(b);
    QTest::newRow("every byte value") << everyByte << 11 << 10 << notANumber << true;
    QTest::newRow("a picture") << QByteArray("BM\x36\x00\x00\x00\x00\x00", 8) + QByteArray(100, '\xff')
                               << 11 << 10 << notANumber << true;
    QTest::newRow("NUL bytes only") << QByteArray(4096, '\0') << 0 << 0 << QString() << true;
    QTest::newRow("numbers, then noise") << QByteArray("4\r\n5\r\n\x01\x80\xff garbage", 17)
                                         << 4 << 5 << QString() << true;
    QTest::newRow("a long number") << QByteArray(100000, '7') << 11 << 10 << tooLarge << false;
    QTest::newRow("a long number within the limit")
        << QByteArray(4096, '7') << 11 << 10 << notANumber << true;
    QTest::newRow("Ctrl-Z in front of noise") << QByteArray("\x1a", 1) + noise << 11 << 10
                                              << tooLarge << false;
    QTest::newRow("Ctrl-Z in front of noise within the limit")
        << QByteArray("\x1a", 1) + noise.left(4095) << 0 << 0 << QString() << true;
    QTest::newRow("UTF-16 text") << QByteArray("\xff\xfe" "1\0\r\0\n\0" "2\0", 10) << 11 << 10
                                 << notANumber << true;
}

// A colour file of binary garbage: the window opens with a box or with the values read
// (each within the grid), quickly, and writes a proper file when it closes, unless the file
// was too large to be read.
void TestColorSettingsFaults::binaryGarbage() {
    QFETCH(QByteArray, content);
    QFETCH(int, foreground);
    QFETCH(int, background);
    QFETCH(QString, box);
    QFETCH(bool, rewritten);

    FormFixture f;
    writeFile(f.path(kSettings), content);
    TFuncForm& form = f.createAndShow();

    auto* grid = f.find<toolkit::ColorGrid>("funcColorBtn");
    QCOMPARE(grid->ForegroundIndex(), foreground);
    QCOMPARE(grid->BackgroundIndex(), background);
    if (box.isEmpty()) {
        QVERIFY(f.dialogs.messages.isEmpty());
    } else {
        QCOMPARE(f.dialogs.messages.size(), 1);
        checkErrorBox(f.dialogs.messages[0], box);
    }
    QVERIFY(form.isVisible());
    QCOMPARE(contentOf(f.path(kSettings)), content);  // only read

    f.find<QAction>("ExitM")->trigger();
    QCOMPARE(f.dialogs.messages.size(), box.isEmpty() ? 0 : 1);
    QCOMPARE(contentOf(f.path(kSettings)), rewritten ? QStringLiteral("%1\r\n%2\r\n")
                                                           .arg(foreground)
                                                           .arg(background)
                                                           .toLatin1()
                                                     : content);
}

QTEST_MAIN(TestColorSettingsFaults)
#include "tst_color_settings_faults.moc"
