// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

#include "tests/support/error_texts.h"
#include "toolkit/error.h"
#include "toolkit/text_file.h"

using toolkit::TextReader;
using toolkit::TextWriter;
using toolkit::ToolkitError;

namespace {

// One number read with the reading rules and the rest of its line skipped: the value, or
// the text of the error raised.
QString readOne(TextReader& reader) {
    try {
        const int value = reader.readInteger();
        // Takes the reader to the next line, so that whatever follows the number, such as the 34
        // in "12 34", is not read as the next value.
        reader.skipLine();
        return QString::number(value);
    } catch (const ToolkitError& error) {
        // skipLine is not reached after an error, so the next read depends on the reader having
        // moved past the bad word by itself: "a" and then "3" on the next line give the error,
        // then 3.
        return error.text();
    }
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one. The bytes are read without
    // text conversion, so CR LF can be compared exactly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // Opened without text mode, so the line ends reach the disk just as the test gives them. The
    // file is closed when the function returns, before a reader opens it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

}  // namespace

// Checks number reading and writing on real files, each test in a temporary folder of its own that
// disappears with it, and the wording of system errors without any file. Failures arrive as
// ToolkitError and are compared by their text.
class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void readsTwoNumbers_data();
    void readsTwoNumbers();
    void readerOpenErrors();
    void systemErrorsInArabic_data();
    void systemErrorsInArabic();
    void writerReplacesFile();
    void writerWithDirectoryInTheWay();
    void writerInMissingFolder();
    void writerDroppedWithoutCloseKeepsOldFile();
};

// The results are strings, so that one column can hold either a number or an error text, as
// readOne returns them.
void TestTextFile::readsTwoNumbers_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QString bad = error_texts::kInvalidNumber;
    QTest::newRow("two lines") << QByteArray("11\r\n10\r\n") << "11"
                               << "10";
    QTest::newRow("rest of a line ignored") << QByteArray("12 34\r\n5\r\n") << "12"
                                            << "5";
    // A blank ends the number, so the words after it do no harm; letters joined to the digits, as
    // in "12abc" below, spoil it.
    QTest::newRow("text after the number") << QByteArray("3 colours\r\n4") << "3"
                                           << "4";
    // Reading at the end of the text gives 0 and raises no error, also for a second number that is
    // not there.
    QTest::newRow("empty file") << QByteArray() << "0"
                                << "0";
    QTest::newRow("one line") << QByteArray("7\r\n") << "7"
                              << "0";
    QTest::newRow("no final line end") << QByteArray("7\r\n8") << "7"
                                       << "8";
    // Spaces, tabs and line ends ahead of a number are skipped, so the two values may be any
    // number of blank lines apart.
    QTest::newRow("blanks and blank lines skipped")
        << QByteArray(" \t\r\n\r\n  9\r\n\r\n\t3\r\n") << "9"
        << "3";
    QTest::newRow("signs") << QByteArray("+8\r\n-3\r\n") << "8"
                           << "-3";
    QTest::newRow("leading zeros") << QByteArray("007\r\n-00\r\n") << "7"
                                   << "0";
    QTest::newRow("lines after the second ignored") << QByteArray("1\r\n2\r\nx\r\n") << "1"
                                                    << "2";
    QTest::newRow("LF line ends") << QByteArray("9\n5\n") << "9"
                                  << "5";
    // A lone CR ends a line too; otherwise skipping the rest of the first line would swallow the
    // 5.
    QTest::newRow("CR line ends") << QByteArray("9\r5\r") << "9"
                                  << "5";
    // The character ends the number 3 and the whole text with it: the 4 is never reached and the
    // second read gives 0.
    QTest::newRow("Ctrl-Z ends the text") << QByteArray("3\x1a\r\n4\r\n") << "3"
                                          << "0";
    // The literal is in two pieces because a hexadecimal escape runs on as long as hex digits
    // follow, and the 5 would become part of it.
    QTest::newRow("Ctrl-Z at the start") << QByteArray(
                                                "\x1a"
                                                "5\r\n")
                                         << "0"
                                         << "0";
    // Both ends of the range are accepted; one step beyond either is an error in the rows "beyond
    // 32 bits" and "below 32 bits".
    QTest::newRow("32-bit limits") << QByteArray("2147483647\r\n-2147483648\r\n") << "2147483647"
                                   << "-2147483648";
    // At most 32 characters make the number; the rest of the line is skipped.
    QTest::newRow("33rd character left over") << QByteArray(
                                                     "00000000000000000000000000000000"
                                                     "42\r\n6\r\n")
                                              << "0"
                                              << "6";

    QTest::newRow("a letter") << QByteArray("a\r\n3\r\n") << bad << "3";
    // The whole word is refused, and its first digits are not kept as 12. The second read meets
    // the end of the text and gives 0.
    QTest::newRow("digits then letters") << QByteArray("12abc\r\n") << bad << "0";
    QTest::newRow("bad second value") << QByteArray("5\r\nx1\r\n") << "5" << bad;
    QTest::newRow("beyond 32 bits") << QByteArray("2147483648\r\n") << bad << "0";
    QTest::newRow("below 32 bits") << QByteArray("-2147483649\r\n") << bad << "0";
    // A sign needs at least one digit after it. Each line fails by itself, so the first error does
    // not stop the second read.
    QTest::newRow("sign alone") << QByteArray("-\r\n+\r\n") << bad << bad;
    QTest::newRow("two signs") << QByteArray("+-5\r\n--5\r\n") << bad << bad;
    QTest::newRow("hexadecimal") << QByteArray("0x10\r\n") << bad << "0";
    QTest::newRow("decimal point") << QByteArray("1.5\r\n") << bad << "0";
}

void TestTextFile::readsTwoNumbers() {
    QFETCH(QByteArray, content);
    QFETCH(QString, first);
    QFETCH(QString, second);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.txt"));
    writeFile(path, content);
    TextReader reader(path);
    QCOMPARE(readOne(reader), first);
    // The same reader goes on from where the first call left it, so this result also checks the
    // position after a number or an error.
    QCOMPARE(readOne(reader), second);
}

void TestTextFile::readerOpenErrors() {
    QTemporaryDir dir;
    try {
        TextReader reader(dir.filePath(QStringLiteral("missing.txt")));
        // Reached only if the constructor does not throw: the error has to come on opening, before
        // anything is read.
        QFAIL("a missing file was opened");
    } catch (const ToolkitError& error) {
        QCOMPARE(error.text(), error_texts::kNoSuchFile);
    }
    try {
        TextReader reader(dir.path());
        QFAIL("a folder was opened as a text file");
    } catch (const ToolkitError& error) {
        QCOMPARE(error.text(), error_texts::kFolderInTheWay);
    }
}

void TestTextFile::writerReplacesFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colors.yyy"));
    // The old content is longer than the new, so a file that was overwritten but not cut short
    // would show its tail.
    writeFile(path, "a much longer old content\r\n that must disappear\r\n");

    TextWriter writer(path);
    writer.writeInteger(11);
    writer.writeLineEnd();
    writer.writeInteger(-10);
    writer.writeLineEnd();
    writer.close();
    // writeLineEnd puts CR LF on every platform, and no byte of the old content is left.
    QCOMPARE(contentOf(path), QByteArray("11\r\n-10\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"colors.yyy"});
}

void TestTextFile::writerWithDirectoryInTheWay() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colors.yyy"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("colors.yyy")));

    // Stays empty if nothing is thrown, so a missing error cannot be mistaken for an error with an
    // empty text.
    std::optional<QString> failure;
    try {
        // The whole sequence is inside the try, so the test does not fix which of these calls
        // reports the failure.
        TextWriter writer(path);
        writer.writeInteger(11);
        writer.writeLineEnd();
        writer.close();
    } catch (const ToolkitError& error) {
        failure = error.text();
    }
    QCOMPARE(failure,
             std::optional<QString>(error_texts::refusedToWrite(path, error_texts::kIsFolder)));
    // The failed write must leave the folder that holds the name untouched.
    QVERIFY(QFileInfo(path).isDir());
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestTextFile::writerInMissingFolder() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/colors.yyy"));
    std::optional<QString> failure;
    try {
        TextWriter writer(path);
        writer.writeInteger(1);
        writer.close();
    } catch (const ToolkitError& error) {
        failure = error.text();
    }
    // The text is built by cannotWrite here and by refusedToWrite when a folder has the name, so
    // the two cases have to keep their own wording.
    QCOMPARE(failure,
             std::optional<QString>(error_texts::cannotWrite(path, error_texts::kNoSuchFile)));
    QVERIFY(!QFileInfo::exists(path));
}

void TestTextFile::writerDroppedWithoutCloseKeepsOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colors.yyy"));
    writeFile(path, "9\r\n0\r\n");
    {
        // The inner block destroys the writer before the checks. Without close() its text must be
        // dropped, and the old file must stay whole.
        TextWriter writer(path);
        writer.writeInteger(3);
        writer.writeLineEnd();
    }
    QCOMPARE(contentOf(path), QByteArray("9\r\n0\r\n"));
    // The abandoned writer also has to clear away any temporary file of its own.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"colors.yyy"});
}

// Every reason a file operation can fail for is told in Arabic words, grouped as the pupil
// needs to know it: nothing there, a folder in the way, no permission, a read-only disk, no
// room, a size limit, a bad name, a fault of the disk. A reason without words of its own is
// named by its code, never by a bare number.
void TestTextFile::systemErrorsInArabic_data() {
    using namespace error_texts;
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("text");
    QTest::newRow("no such file") << ENOENT << kNoSuchFile;
    // Shares its text with ENOENT: a path that runs through a plain file leads to nothing, just as
    // a missing one does.
    QTest::newRow("a file where a folder should be") << ENOTDIR << kNoSuchFile;
    QTest::newRow("a folder in the way") << EISDIR << kFolderInTheWay;
    QTest::newRow("no permission") << EACCES << kNoPermission;
    QTest::newRow("read-only file system") << EROFS << kReadOnlyDisk;
    QTest::newRow("no space") << ENOSPC << kDiskFull;
    QTest::newRow("quota used up") << EDQUOT << QStringLiteral("نفدت المساحة المخصصة لك على القرص");
    QTest::newRow("file size limit") << EFBIG << kSizeLimit;
    QTest::newRow("name too long") << ENAMETOOLONG << QStringLiteral("اسم الملف غير صالح");
    QTest::newRow("too many files open") << EMFILE << QStringLiteral("الملفات المفتوحة كثيرة جدا");
    QTest::newRow("fault of the disk") << EIO << kDiskIoError;
    QTest::newRow("links in a circle") << ELOOP << kLinkLoop;
    // A code without a text of its own appears by its symbol. The characters around it are
    // directional isolates, which keep the Latin letters from disturbing the order of the Arabic
    // sentence.
    QTest::newRow("anything else")
        << ENXIO << QStringLiteral("خطأ غير متوقع في قراءة الملف أو كتابته (\u2066ENXIO\u2069)");
}

void TestTextFile::systemErrorsInArabic() {
    QFETCH(int, errorNumber);
    QFETCH(QString, text);
    const QString said = toolkit::fileErrorText(errorNumber);
    QCOMPARE(said, text);
    // The comparison above checks the exact words; this one states the rule for every row, that no
    // error number gets into the message.
    QVERIFY2(!said.contains(QRegularExpression(QStringLiteral("[0-9]"))), qPrintable(said));
}

// No widget is used here, so a QCoreApplication is enough and the tests need no display.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_text_file.moc"
