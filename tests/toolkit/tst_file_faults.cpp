// SPDX-License-Identifier: GPL-3.0-or-later

// Fault injection into every file operation of the toolkit's writers and readers: the text
// writer (for a file the user names and for one of the program's own), savePicture,
// readWholeFile / readOwnFile / TextReader and loadPicture. A failure is injected
// at the Nth operation (create, write, flush, close, rename; open, seek, read) for every N
// until the operation completes, once failing only once and once failing from then on.
// Each time the error is raised with its text, the old file is byte-identical (or the new
// one complete when nothing failed), and no temporary file is left behind.

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "tests/support/file_faults.h"
#include "tests/toolkit/fault_points.h"
#include "toolkit/error.h"
#include "toolkit/file_access.h"
#include "toolkit/picture_file.h"
#include "toolkit/text_file.h"

using fault_points::filesIn;
using fault_points::forEachFailurePoint;
using fault_points::toolkitText;
using toolkit::FaultyFileAccess;
using toolkit::ToolkitError;

Q_DECLARE_METATYPE(FaultyFileAccess::Persistence)

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QImage noisyPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return picture;
}

QByteArray encoded(const QImage& picture, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return buffer.data();
}

// The text of the ToolkitError the call raised; nothing when it raised none.
std::optional<QString> errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ToolkitError& error) {
        return error.text();
    }
    return std::nullopt;
}

void addPersistence() {
    QTest::addColumn<FaultyFileAccess::Persistence>("persistence");
}

}  // namespace

class TestFileFaults : public QObject {
    Q_OBJECT

private slots:
    // The JPEG reader's complaints about the files cut short by a failed read.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg=false")); }
    void cleanupTestCase() { fault_points::printTally("toolkit"); }

    void textWriter_data();
    void textWriter();
    void savePicture_data();
    void savePicture();
    void readWholeFile_data();
    void readWholeFile();
    void loadPicture_data();
    void loadPicture();
    void seamIsInstalledAndRestored();

private:
    // Writes through the writer, with or without an old file in the way; checks every
    // failure point. The error of a file the user named (chosen) names the file.
    void checkWriter(const char* what, const QString& name, const QByteArray& expected, bool chosen,
                     const std::function<void(const QString&)>& write);

    FaultyFileAccess faults_;
};

void TestFileFaults::checkWriter(const char* what, const QString& name, const QByteArray& expected,
                                 bool chosen, const std::function<void(const QString&)>& write) {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    QFETCH(bool, oldFile);

    const toolkit::ScopedFileAccess installed(faults_);
    const QByteArray old("the old content, which must survive\r\n");
    forEachFailurePoint(faults_, what, persistence, [&](int n) {
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (oldFile) writeFile(path, old);
        faults_.failAt(n, persistence);
        const std::optional<QString> error = errorOf([&] { write(path); });
        faults_.disarm();

        if (faults_.injected()) {
            QVERIFY2(error.has_value(), "a failure went unreported");
            const QString why = toolkitText(faults_.failedOperation());
            QCOMPARE(*error, chosen ? error_texts::cannotWrite(path, why) : why);
            QCOMPARE(contentOf(path), oldFile ? old : QByteArray("<missing>"));
            QCOMPARE(filesIn(dir.path()), oldFile ? QStringList{name} : QStringList());
        } else {
            QCOMPARE(error, std::nullopt);
            QCOMPARE(contentOf(path), expected);
            QCOMPARE(filesIn(dir.path()), QStringList{name});
        }
    });
}

void TestFileFaults::textWriter_data() {
    addPersistence();
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("ownFile");  // written as one of the program's own files
    for (const bool own : {false, true}) {
        const char* kind = own ? "own file" : "chosen file";
        QTest::addRow("%s, once, old file", kind) << FaultyFileAccess::Once << true << own;
        QTest::addRow("%s, from then on, old file", kind)
            << FaultyFileAccess::FromThenOn << true << own;
        QTest::addRow("%s, once, new file", kind) << FaultyFileAccess::Once << false << own;
        QTest::addRow("%s, from then on, new file", kind)
            << FaultyFileAccess::FromThenOn << false << own;
    }
}

void TestFileFaults::textWriter() {
    QFETCH(bool, ownFile);
    const auto target =
        ownFile ? toolkit::TextWriter::Target::OwnFile : toolkit::TextWriter::Target::ChosenFile;
    checkWriter("text writer", QStringLiteral("colors.yyy"), "12\r\n-3\r\nend\r\n", !ownFile,
                [target](const QString& path) {
                    toolkit::TextWriter writer(path, target);
                    writer.writeInteger(12);
                    writer.writeLineEnd();
                    writer.writeInteger(-3);
                    writer.writeLineEnd();
                    writer.writeBytes("end");
                    writer.writeLineEnd();
                    writer.close();
                });
}

void TestFileFaults::savePicture_data() {
    addPersistence();
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QString>("name");
    for (const char* name : {"functry.bmp", "functry.png"}) {
        QTest::addRow("%s, once, old file", name) << FaultyFileAccess::Once << true << name;
        QTest::addRow("%s, from then on, old file", name)
            << FaultyFileAccess::FromThenOn << true << name;
        QTest::addRow("%s, once, new file", name) << FaultyFileAccess::Once << false << name;
    }
}

void TestFileFaults::savePicture() {
    QFETCH(QString, name);
    // 200 x 150 noise: 90 kB as BMP or PNG, written in two pieces.
    const QImage picture = noisyPicture(200, 150);
    const QByteArray expected = encoded(picture, name.endsWith(".png") ? "png" : "bmp");
    QVERIFY(expected.size() > 64 * 1024);
    checkWriter("savePicture", name, expected, true,
                [&](const QString& path) { toolkit::savePicture(picture, path); });
}

void TestFileFaults::readWholeFile_data() {
    addPersistence();
    QTest::addColumn<bool>("ownFile");  // read with readOwnFile, within its limit
    QTest::newRow("once") << FaultyFileAccess::Once << false;
    QTest::newRow("from then on") << FaultyFileAccess::FromThenOn << false;
    QTest::newRow("own file, once") << FaultyFileAccess::Once << true;
    QTest::newRow("own file, from then on") << FaultyFileAccess::FromThenOn << true;
}

// readWholeFile or readOwnFile, and the TextReader over it: every read is checked; a file
// read in part is never taken for the whole.
void TestFileFaults::readWholeFile() {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    QFETCH(bool, ownFile);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("func.yyy"));
    QByteArray content;
    for (int i = 0; i < 20000; ++i) content += QByteArray::number(i) + "\r\n";  // 129 kB
    writeFile(path, content);
    const auto readIt = [&] {
        return ownFile ? toolkit::readOwnFile(path, 1024 * 1024) : toolkit::readWholeFile(path);
    };

    const toolkit::ScopedFileAccess installed(faults_);
    forEachFailurePoint(faults_, ownFile ? "readOwnFile" : "readWholeFile", persistence, [&](int n) {
        faults_.failAt(n, persistence);
        QByteArray read;
        const std::optional<QString> error = errorOf([&] { read = readIt(); });
        faults_.disarm();
        if (faults_.injected()) {
            QVERIFY2(error.has_value(), "a failure went unreported");
            QCOMPARE(*error, toolkitText(faults_.failedOperation()));
        } else {
            QCOMPARE(error, std::nullopt);
            QCOMPARE(read, content);
        }
        QCOMPARE(contentOf(path), content);
        QCOMPARE(filesIn(dir.path()), QStringList{"func.yyy"});
    });

    forEachFailurePoint(faults_, "TextReader", persistence, [&](int n) {
        faults_.failAt(n, persistence);
        int first = -1;
        const std::optional<QString> error = errorOf([&] {
            toolkit::TextReader reader = ownFile ? toolkit::TextReader(readIt())
                                                 : toolkit::TextReader(path);
            first = reader.readInteger();
        });
        faults_.disarm();
        if (faults_.injected()) {
            QCOMPARE(error, toolkitText(faults_.failedOperation()));
            QCOMPARE(first, -1);
        } else {
            QCOMPARE(error, std::nullopt);
            QCOMPARE(first, 0);
        }
    });
}

void TestFileFaults::loadPicture_data() {
    addPersistence();
    QTest::addColumn<QString>("name");
    for (const char* name : {"picture.bmp", "picture.png", "picture.jpg", "picture.gif"}) {
        QTest::addRow("%s, once", name) << FaultyFileAccess::Once << name;
        QTest::addRow("%s, from then on", name) << FaultyFileAccess::FromThenOn << name;
    }
}

// A picture of which a part could not be read is refused with the read error, whatever the
// image reader made of what it got.
void TestFileFaults::loadPicture() {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    QFETCH(QString, name);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QImage picture = noisyPicture(300, 200);
    if (name.endsWith(QLatin1String(".gif"))) {
        // Qt reads GIF but writes none: a 2 x 2 picture, red and green.
        writeFile(path, QByteArray::fromHex("47494638396102000200800000ff000000ff0021f904010000"
                                            "00002c00000000020002000002028451003b"));
    } else {
        QVERIFY(picture.save(path));
    }
    const QByteArray onDisk = contentOf(path);
    const QImage whole = toolkit::loadPicture(path);
    QVERIFY(!whole.isNull());

    const toolkit::ScopedFileAccess installed(faults_);
    forEachFailurePoint(faults_, "loadPicture", persistence, [&](int n) {
        faults_.failAt(n, persistence);
        QImage opened;
        const std::optional<QString> error = errorOf([&] { opened = toolkit::loadPicture(path); });
        faults_.disarm();
        if (faults_.injected()) {
            QVERIFY2(error.has_value(), "a failure went unreported");
            QCOMPARE(*error, toolkitText(faults_.failedOperation()));
            QVERIFY(opened.isNull());
        } else {
            QCOMPARE(error, std::nullopt);
            QCOMPARE(opened, whole);
        }
        QCOMPARE(contentOf(path), onDisk);
        QCOMPARE(filesIn(dir.path()), QStringList{name});
    });
}

// The seam: what is installed is used, and the file access in use before comes back.
void TestFileFaults::seamIsInstalledAndRestored() {
    QCOMPARE(&toolkit::fileAccess(), &toolkit::qtFileAccess());
    {
        FaultyFileAccess outer;
        const toolkit::ScopedFileAccess first(outer);
        QCOMPARE(&toolkit::fileAccess(), &outer);
        {
            FaultyFileAccess inner(outer);
            const toolkit::ScopedFileAccess second(inner);
            QCOMPARE(&toolkit::fileAccess(), &inner);
            QTemporaryDir dir;
            inner.failAt(0, FaultyFileAccess::Once);
            outer.failAt(0, FaultyFileAccess::Once);
            toolkit::TextWriter writer(dir.filePath(QStringLiteral("x")));
            writer.close();
            // Both counted the operations: create, flush, close, rename.
            QCOMPARE(inner.log(), QStringList({"create", "flush", "close", "rename"}));
            QCOMPARE(outer.operations(), 4);
        }
        QCOMPARE(&toolkit::fileAccess(), &outer);
    }
    QCOMPARE(&toolkit::fileAccess(), &toolkit::qtFileAccess());
}

QTEST_MAIN(TestFileFaults)
#include "tst_file_faults.moc"
