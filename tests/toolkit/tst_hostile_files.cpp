// SPDX-License-Identifier: GPL-3.0-or-later

// Hostile files at the toolkit's level: binary garbage read as a text of numbers (the colour
// settings' reader) and as a picture of every kind Qt reads. Each ends in a value or in its
// error; nothing else escapes.

#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/error_texts.h"
#include "toolkit/error.h"
#include "toolkit/picture_file.h"
#include "toolkit/text_file.h"

using toolkit::ToolkitError;

namespace {

QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray bytes(size, '\0');
    QRandomGenerator random(seed);
    for (char& c : bytes) c = static_cast<char>(random.bounded(256));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

}  // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false")); }
    void garbageAsNumbers_data();
    void garbageAsNumbers();
    void garbageAsPictures();
};

void TestHostileFiles::garbageAsNumbers_data() {
    QTest::addColumn<QByteArray>("content");
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    QTest::newRow("every byte value") << everyByte;
    QTest::newRow("a megabyte of noise") << noise(1 << 20, 7);
    QTest::newRow("noise between blanks") << QByteArray(5000, ' ') + noise(300, 8);
    QTest::newRow("digits without end") << QByteArray(1 << 20, '9');
    QTest::newRow("signs without end") << QByteArray(1 << 16, '-');
}

// The reader, as the colour settings use it, read number after number to the end: every
// call gives a number or raises the invalid-number error, and the text is used up in as
// many calls as it has characters at most.
void TestHostileFiles::garbageAsNumbers() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colors.yyy"));
    writeFile(path, content);

    toolkit::TextReader reader(path);
    qsizetype calls = 0;
    int numbers = 0;
    int refusals = 0;
    while (!reader.atEnd()) {
        QVERIFY(++calls <= content.size());
        try {
            reader.readInteger();
            ++numbers;
        } catch (const ToolkitError& error) {
            QCOMPARE(error.text(), error_texts::kInvalidNumber);
            ++refusals;
        }
        reader.skipLine();
    }
    qInfo("%d numbers, %d refused", numbers, refusals);
}

// Noise under every extension Qt's readers know, and noise behind each kind's signature:
// refused as a damaged picture ("ملف الصورة تالف أو ناقص") or opened as a picture within the limit.
void TestHostileFiles::garbageAsPictures() {
    QTemporaryDir dir;
    const QList<QByteArray> signatures = {"", "BM", "\x89PNG\r\n\x1a\n", "\xff\xd8\xff\xe0",
                                          "GIF89a", "P6\n", "/* XPM */", QByteArray("\0\0\1\0", 4)};
    int opened = 0;
    int refused = 0;
    quint32 seed = 1;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString path = dir.filePath(QStringLiteral("noise.") + QString::fromLatin1(format));
        for (const QByteArray& signature : signatures) {
            for (const qsizetype size : {qsizetype(0), qsizetype(10), qsizetype(1000), qsizetype(100000)}) {
                writeFile(path, signature + noise(size, seed++));
                try {
                    const QImage picture = toolkit::loadPicture(path);
                    QCOMPARE(picture.format(), QImage::Format_RGB32);
                    QVERIFY(qint64(picture.width()) * picture.height() * 4 <=
                            toolkit::PictureByteLimit);
                    ++opened;
                } catch (const ToolkitError& error) {
                    QCOMPARE(error.text(), QStringLiteral("ملف الصورة تالف أو ناقص"));
                    ++refused;
                }
            }
        }
    }
    qInfo("%d opened, %d refused", opened, refused);
    QVERIFY(refused > 0);
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostile_files.moc"
