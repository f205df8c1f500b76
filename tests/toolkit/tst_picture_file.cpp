// SPDX-License-Identifier: GPL-3.0-or-later

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <new>
#include <optional>

#include "tests/support/error_texts.h"
#include "tests/support/file_contents.h"
#include "tests/toolkit/bmp_builder.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"
#include "toolkit/indexed_bmp.h"
#include "toolkit/picture_file.h"

using toolkit::loadPicture;
using toolkit::PicturePalette;
using toolkit::savePicture;
using toolkit::ToolkitError;

Q_DECLARE_METATYPE(bmp_builder::Layout)

using file_contents::contentOf;
using file_contents::writeFile;

namespace {

const QString kNotValid = QStringLiteral("ملف الصورة تالف أو ناقص");

// The message for a file name whose extension no reader knows; the extension is kept
// left to right inside the Arabic text.
QString unknownExtension(const char* extension) {
    return QStringLiteral("نوع ملف الصورة غير معروف (") +
           toolkit::isolatedPath(QString::fromLatin1(extension)) + QLatin1Char(')');
}

// A picture whose every pixel differs from its neighbours, in a width whose BMP rows need
// padding.
QImage noisyPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return picture;
}

// The outcome of a call: the text of the ToolkitError it raised, or "opened WxH".
QString outcome(const std::function<QImage()>& open) {
    try {
        const QImage picture = open();
        return QStringLiteral("opened %1x%2").arg(picture.width()).arg(picture.height());
    } catch (const ToolkitError& error) {
        return error.text();
    }
}

qint64 addressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Runs the work in a child process under a resource limit and returns the text it
// reported, or how the child ended if it reported nothing.
QString inChild(int resource, qint64 limit, const std::function<QString()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return QStringLiteral("<no pipe>");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bound{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        QByteArray report;
        if (setrlimit(resource, &bound) != 0) {
            report = "<setrlimit failed>";
        } else {
            try {
                report = work().toUtf8();
            } catch (const std::bad_alloc&) {
                report = "<out of memory>";
            }
        }
        [[maybe_unused]] const auto written = write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    QByteArray report;
    char chunk[256];
    for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) report.append(chunk, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return QStringLiteral("<child ended by signal %1>").arg(WTERMSIG(status));
    return QString::fromUtf8(report);
}

// The outcome of opening the file in a process that may not grow by more than 64 MB: a
// picture allocated for what a header claims would end it.
QString openWithLittleMemory(const QString& path) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves memory its own way; an address-space limit breaks it.
    return outcome([&] { return loadPicture(path); });
#else
    return inChild(RLIMIT_AS, addressSpaceInUse() + 64 * 1024 * 1024,
                   [&] { return outcome([&] { return loadPicture(path); }); });
#endif
}

QByteArray encoded(const QImage& picture, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return buffer.data();
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// A PNG file whose header claims the given size (with a correct checksum), followed by
// the data of a 4 x 4 picture.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png = encoded(noisyPicture(4, 4), "png");
    // Signature (8), chunk length (4), "IHDR" (4), width, height.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    qToBigEndian(crc32(png.mid(12, 4 + 13)), png.data() + 29);
    return png;
}

// A complete 1-bit BMP file of the given size, all of its pixels black: small on disk, but
// 32 bits a pixel once opened.
QByteArray blankOneBitBmp(quint32 width, quint32 height) {
    bmp_builder::Layout small;
    small.bits = 1;
    const bmp_builder::Built built = bmp_builder::build(small);
    QByteArray file = built.file.left(built.pixelStart);
    bmp_builder::patch32(file, 18, width);
    bmp_builder::patch32(file, 22, height);
    file.append(static_cast<qsizetype>((width + 31) / 32 * 4) * height, '\0');
    return file;
}

// The bits-per-pixel field of a BMP file's info header.
int bmpBitsPerPixel(const QByteArray& file) {
    return file.size() < 30 ? -1 : qFromLittleEndian<quint16>(file.constData() + 28);
}

// The size of an uncompressed BMP file with a 40-byte info header: the headers, 4 bytes
// for each colour of its table, and the rows, each padded to a multiple of 4 bytes.
qint64 bmpFileSize(QSize size, int bits, int colours) {
    const qint64 rowBytes = (static_cast<qint64>(size.width()) * bits + 31) / 32 * 4;
    return 14 + 40 + 4LL * colours + rowBytes * size.height();
}

using bmp_builder::Layout;

Layout layout(int headerSize, int bits, bmp_builder::Compression compression = bmp_builder::None) {
    Layout s;
    s.headerSize = headerSize;
    s.bits = bits;
    s.compression = compression;
    return s;
}

}  // namespace

class TestPictureFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void opensEveryBmpKind_data();
    void opensEveryBmpKind();
    void oddAndBrokenFiles_data();
    void oddAndBrokenFiles();
    void pictureSizeLimit();
    void opensOtherKinds();
    void transparentPartsBecomeWhite();
    void saveReplacesFile();
    void saveFailures_data();
    void saveFailures();
    void saveCutShortKeepsOldFile();
    void saveKeepsTheColourDepth_data();
    void saveKeepsTheColourDepth();
    void paletteOfHeldPictures_data();
    void paletteOfHeldPictures();
    void indexedBmpDecodedAsQtReadsIt_data();
    void indexedBmpDecodedAsQtReadsIt();
};

void TestPictureFile::roundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("signature");

    QTest::newRow("bmp") << "picture.bmp" << QByteArray("BM");
    QTest::newRow("BMP") << "functry.BMP" << QByteArray("BM");
    QTest::newRow("png") << "picture.png" << QByteArray("\x89PNG");
    QTest::newRow("PNG") << "picture.PNG" << QByteArray("\x89PNG");
}

void TestPictureFile::roundTrip() {
    QFETCH(QString, name);
    QFETCH(QByteArray, signature);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QImage picture = noisyPicture(37, 23);
    savePicture(picture, path);
    QVERIFY(contentOf(path).startsWith(signature));

    const QImage opened = loadPicture(path);
    QCOMPARE(opened.format(), QImage::Format_RGB32);
    QCOMPARE(opened, picture);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

void TestPictureFile::opensEveryBmpKind_data() {
    QTest::addColumn<Layout>("kind");

    using namespace bmp_builder;
    for (const int header : {12, 40, 64, 108, 124}) {
        for (const int bits : {1, 4, 8, 16, 24, 32}) {
            QTest::addRow("header %d, %d bits", header, bits) << layout(header, bits);
        }
    }
    for (const int header : {40, 108, 124}) {
        QTest::addRow("header %d, RLE8", header) << layout(header, 8, Rle8);
        QTest::addRow("header %d, RLE4", header) << layout(header, 4, Rle4);
        QTest::addRow("header %d, 16-bit fields", header) << layout(header, 16, BitFields);
        QTest::addRow("header %d, 32-bit fields", header) << layout(header, 32, BitFields);
    }
    Layout topDown = layout(40, 24);
    topDown.topDown = true;
    QTest::newRow("top-down rows") << topDown;
    Layout wide = layout(40, 1);
    wide.width = 33;  // one bit into a second 32-bit word per row
    QTest::newRow("1 bit, 33 wide") << wide;
}

// Every kind of BMP file opens whole; the same file one byte short of its pixels (RLE:
// cut before its last row ends) is refused.
void TestPictureFile::opensEveryBmpKind() {
    QFETCH(Layout, kind);

    const bmp_builder::Built built = bmp_builder::build(kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kind.bmp"));
    QVERIFY(writeFile(path, built.file));
    const QImage opened = loadPicture(path);
    QCOMPARE(opened.format(), QImage::Format_RGB32);
    QCOMPARE(opened, built.picture);

    const bool rle = kind.compression == bmp_builder::Rle8 || kind.compression == bmp_builder::Rle4;
    // RLE: the end-of-picture code, the last row's end and its last run.
    const qsizetype cut = rle ? 6 : 1;
    QVERIFY(writeFile(path, built.file.chopped(cut)));
    QCOMPARE(outcome([&] { return loadPicture(path); }), kNotValid);
}

void TestPictureFile::oddAndBrokenFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    using namespace bmp_builder;
    const QByteArray complete = build(layout(40, 24)).file;

    QTest::newRow("not a picture") << "notes.bmp" << QByteArray("Dear diary, today I drew a sine.")
                                   << kNotValid;
    QTest::newRow("empty file") << "empty.bmp" << QByteArray() << kNotValid;
    QTest::newRow("file header only") << "short.bmp" << complete.left(14) << kNotValid;
    QTest::newRow("headers only") << "short.bmp" << complete.left(54) << kNotValid;
    QTest::newRow("core header, half the rows") << "half.bmp"
                                                << build(layout(12, 8)).file.chopped(40) << kNotValid;
    QTest::newRow("V5 header, one row missing")
        << "row.bmp" << build(layout(124, 32)).file.chopped(13 * 4) << kNotValid;
    QTest::newRow("RLE8 cut in its first row")
        << "rle.bmp" << build(layout(40, 8, Rle8)).file.left(build(layout(40, 8, Rle8)).pixelStart + 5)
        << kNotValid;

    QByteArray pastTheEnd = complete;
    patch32(pastTheEnd, 10, static_cast<quint32>(complete.size()));
    QTest::newRow("data offset past the end") << "offset.bmp" << pastTheEnd << kNotValid;
    QByteArray zeroOffset = complete;
    patch32(zeroOffset, 10, 0);  // the reader ignores an offset inside the headers
    QTest::newRow("data offset of zero") << "offset.bmp" << zeroOffset << "opened 13x7";

    QByteArray huge = complete;
    patch32(huge, 18, 100000);
    patch32(huge, 22, 100000);
    QTest::newRow("100000 x 100000 BMP") << "huge.bmp" << huge << kNotValid;
    QByteArray hugeTopDown = huge;
    patch32(hugeTopDown, 22, static_cast<quint32>(-100000));
    QTest::newRow("100000 x 100000 BMP, top-down") << "huge.bmp" << hugeTopDown << kNotValid;
    // Qt's own check counts whole megabytes and would let this one through.
    QTest::newRow("just over the limit, 1 bit")
        << "big.bmp" << blankOneBitBmp(8192, 8193) << kNotValid;
    QTest::newRow("100000 x 100000 PNG") << "huge.png" << pngClaiming(100000, 100000) << kNotValid;
    QTest::newRow("PNG cut short")
        << "cut.png" << encoded(noisyPicture(64, 64), "png").chopped(200) << kNotValid;
    QTest::newRow("PNG named .bmp") << "wrong.bmp" << encoded(noisyPicture(4, 4), "png")
                                    << kNotValid;

    QTest::newRow("unknown extension") << "picture.xyz" << complete
                                       << unknownExtension(".xyz");
    QTest::newRow("extension as typed") << "notes.Doc" << complete
                                        << unknownExtension(".Doc");
    QTest::newRow("no extension") << "picture" << complete << unknownExtension(".");
}

// Each file is opened or refused with its text, also in a process that could not have
// allocated the picture its header claims.
void TestPictureFile::oddAndBrokenFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, content));
    QCOMPARE(openWithLittleMemory(path), expected);
    // And where memory is plentiful, the same.
    QCOMPARE(outcome([&] { return loadPicture(path); }), expected);
}

// The limit lets a picture open that Qt's default limit (128 MB) would refuse, and stops
// at PictureByteLimit.
void TestPictureFile::pictureSizeLimit() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bmp"));
    QVERIFY(writeFile(path, blankOneBitBmp(6000, 6000)));  // 144 MB as a 32-bit picture
    const QImage opened = loadPicture(path);
    QCOMPARE(opened.size(), QSize(6000, 6000));
    QCOMPARE(opened.pixel(5999, 5999), qRgb(0, 0, 0));
}

void TestPictureFile::opensOtherKinds() {
    QTemporaryDir dir;
    const QImage picture = noisyPicture(20, 10);

    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    QCOMPARE(outcome([&] { return loadPicture(missing); }), error_texts::kNoSuchFile);
    const QString folder = dir.filePath(QStringLiteral("folder.bmp"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    QCOMPARE(outcome([&] { return loadPicture(folder); }), error_texts::kFolderInTheWay);

    // An 8-bit PNG and a JPEG become 32-bit pictures of their own size.
    const QString indexed = dir.filePath(QStringLiteral("indexed.png"));
    const QImage eightBit = picture.convertToFormat(QImage::Format_Indexed8);
    QVERIFY(eightBit.save(indexed));
    QCOMPARE(loadPicture(indexed), eightBit.convertToFormat(QImage::Format_RGB32));
    const QString jpeg = dir.filePath(QStringLiteral("photo.JPG"));
    QVERIFY(picture.save(jpeg, "jpeg"));
    const QImage photo = loadPicture(jpeg);
    QCOMPARE(photo.format(), QImage::Format_RGB32);
    QCOMPARE(photo.size(), picture.size());
}

void TestPictureFile::transparentPartsBecomeWhite() {
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(2, 0, qRgba(0, 0, 255, 255));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut-out.png"));
    QVERIFY(picture.save(path));

    const QImage opened = loadPicture(path);
    QCOMPARE(opened.format(), QImage::Format_RGB32);
    QCOMPARE(opened.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(opened.pixel(1, 0), qRgb(255, 255, 255));
    QCOMPARE(opened.pixel(2, 0), qRgb(0, 0, 255));
}

void TestPictureFile::saveReplacesFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("functry.bmp"));
    QVERIFY(writeFile(path, QByteArray(100000, 'x')));

    const QImage picture = noisyPicture(5, 3);
    savePicture(picture, path);
    QCOMPARE(contentOf(path), encoded(picture, "bmp"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"functry.bmp"});
}

void TestPictureFile::saveFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("folder where the file should be")
        << "functry.bmp" << error_texts::refusedToWrite("%1", error_texts::kIsFolder);
    QTest::newRow("missing folder")
        << "no/such/folder/functry.bmp" << error_texts::cannotWrite("%1", error_texts::kNoSuchFile);
}

void TestPictureFile::saveFailures() {
    QFETCH(QString, name);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const bool folderInTheWay = !name.contains(u'/');
    if (folderInTheWay) QVERIFY(QDir(dir.path()).mkdir(name));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("other.bmp")), "old"));

    QString failure;
    try {
        savePicture(noisyPicture(50, 50), path);
    } catch (const ToolkitError& error) {
        failure = error.text();
    }
    QCOMPARE(failure, expected.arg(path));
    QCOMPARE(QFileInfo(path).isDir(), folderInTheWay);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"other.bmp"});
    QCOMPARE(contentOf(dir.filePath(QStringLiteral("other.bmp"))), QByteArray("old"));
}

// A disk that fills up in the middle of the picture: the writes come up short. The old file
// must stay as it was, and no temporary file may be left (Qt's save file can commit a
// truncated file when a short write goes unnoticed).
void TestPictureFile::saveCutShortKeepsOldFile() {
    for (const QString& name : {QStringLiteral("functry.bmp"), QStringLiteral("functry.png")}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray old = encoded(noisyPicture(10, 10), "bmp");
        QVERIFY(writeFile(path, old));

        // 120 kB as BMP or PNG (the noise does not compress); files may grow to 4 kB.
        const QImage picture = noisyPicture(200, 150);
        const QString result = inChild(RLIMIT_FSIZE, 4096, [&] {
            try {
                savePicture(picture, path);
                return QStringLiteral("saved");
            } catch (const ToolkitError&) {
                return QStringLiteral("raised");
            }
        });
        QCOMPARE(result, QStringLiteral("raised"));
        QCOMPARE(contentOf(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
}

void TestPictureFile::saveKeepsTheColourDepth_data() {
    QTest::addColumn<Layout>("source");
    QTest::addColumn<QColor>("drawn");  // painted over a few pixels before saving; invalid: none
    QTest::addColumn<int>("savedBits");
    QTest::addColumn<int>("tableColours");  // the colour table the saved file has

    using namespace bmp_builder;
    const QColor nothing;
    // The builder's pictures use every colour of their tables (13 x 7 pixels, 16 colours).
    QTest::newRow("4 bits, 16 colours") << layout(40, 4) << nothing << 4 << 16;
    QTest::newRow("4 bits, drawn on in a colour of its table")
        << layout(40, 4) << QColor(detail::paletteColour(9)) << 4 << 16;
    QTest::newRow("4 bits, drawn on in a colour outside its table")
        << layout(40, 4) << QColor(1, 2, 3) << 24 << 0;
    QTest::newRow("4 bits, RLE4") << layout(40, 4, Rle4) << nothing << 4 << 16;
    QTest::newRow("8 bits, 256 colours") << layout(40, 8) << nothing << 8 << 256;
    QTest::newRow("8 bits, core header") << layout(12, 8) << nothing << 8 << 256;
    QTest::newRow("8 bits, drawn on in a colour outside its table")
        << layout(40, 8) << QColor(1, 2, 3) << 24 << 0;
    QTest::newRow("1 bit") << layout(40, 1) << nothing << 1 << 2;
    QTest::newRow("24 bits") << layout(40, 24) << nothing << 24 << 0;
    QTest::newRow("32 bits") << layout(40, 32) << nothing << 24 << 0;
}

// A BMP file opened with its palette and saved again has the source's depth while every
// pixel has a colour of the source's table, 24 bits otherwise; it reads back as the same
// pixels, and (indexed) with the same palette, so that saving it again keeps the depth.
void TestPictureFile::saveKeepsTheColourDepth() {
    QFETCH(Layout, source);
    QFETCH(QColor, drawn);
    QFETCH(int, savedBits);
    QFETCH(int, tableColours);

    const bmp_builder::Built built = bmp_builder::build(source);
    QTemporaryDir dir;
    const QString opened = dir.filePath(QStringLiteral("source.bmp"));
    QVERIFY(writeFile(opened, built.file));
    PicturePalette palette;
    QImage picture = loadPicture(opened, palette);
    QCOMPARE(picture, built.picture);
    QCOMPARE(palette.bitsPerPixel, source.bits <= 8 ? source.bits : 0);
    if (drawn.isValid()) {
        QPainter painter(&picture);
        painter.fillRect(QRect(2, 1, 3, 2), drawn);
    }

    const QString saved = dir.filePath(QStringLiteral("saved.bmp"));
    savePicture(picture, saved, palette);

    const QByteArray file = contentOf(saved);
    QCOMPARE(bmpBitsPerPixel(file), savedBits);
    QCOMPARE(file.size(), bmpFileSize(picture.size(), savedBits, tableColours));
    PicturePalette reread;
    const QImage back = loadPicture(saved, reread);
    QCOMPARE(back, picture);
    if (savedBits <= 8) {
        QCOMPARE(reread, palette);
    } else {
        QCOMPARE(reread, PicturePalette());
    }
}

void TestPictureFile::paletteOfHeldPictures_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("colours");  // in the picture's table
    QTest::addColumn<int>("bits");     // of its palette; 0: none

    QTest::newRow("Format_Mono") << QImage::Format_Mono << 2 << 1;
    QTest::newRow("Indexed8, 2 colours") << QImage::Format_Indexed8 << 2 << 4;
    QTest::newRow("Indexed8, 16 colours") << QImage::Format_Indexed8 << 16 << 4;
    QTest::newRow("Indexed8, 17 colours") << QImage::Format_Indexed8 << 17 << 8;
    QTest::newRow("Indexed8, 256 colours") << QImage::Format_Indexed8 << 256 << 8;
    QTest::newRow("RGB32") << QImage::Format_RGB32 << 0 << 0;
}

// A picture held as QImage reads it (the title picture is) has the palette of its table at
// the smallest depth that holds it, and is saved at that depth, pixel for pixel.
void TestPictureFile::paletteOfHeldPictures() {
    QFETCH(QImage::Format, format);
    QFETCH(int, colours);
    QFETCH(int, bits);

    QImage picture(21, 5, format);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i) table << qRgb(i, 255 - i, i * 7 % 256);
    if (colours > 0) picture.setColorTable(table);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (colours > 0) {
                picture.setPixel(x, y, static_cast<uint>((x + 4 * y) % colours));
            } else {
                picture.setPixel(x, y, qRgb(x * 12, y * 50, 9));
            }
        }
    }

    const PicturePalette palette = toolkit::paletteOf(picture);
    QCOMPARE(palette.bitsPerPixel, bits);
    QCOMPARE(palette.colors, table);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("held.bmp"));
    savePicture(picture, path, palette);
    const QByteArray file = contentOf(path);
    QCOMPARE(bmpBitsPerPixel(file), bits > 0 ? bits : 24);
    QCOMPARE(file.size(), bmpFileSize(picture.size(), bits > 0 ? bits : 24, colours));
    QCOMPARE(loadPicture(path), picture.convertToFormat(QImage::Format_RGB32));
}

void TestPictureFile::indexedBmpDecodedAsQtReadsIt_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("decoded");

    using namespace bmp_builder;
    for (const int bits : {4, 8}) {
        for (const int width : {1, 2, 13, 16}) {
            for (const bool topDown : {false, true}) {
                Layout kind = layout(40, bits);
                kind.width = width;
                kind.topDown = topDown;
                QTest::addRow("%d bits, %d wide, %s", bits, width, topDown ? "top-down" : "bottom-up")
                    << build(kind).file << true;
            }
        }
    }
    // Fewer colours used than the depth allows: the table is that long, and pixels beyond it
    // keep their index.
    QByteArray fewColours = build(layout(40, 4)).file;
    patch32(fewColours, 46, 5);
    QTest::newRow("5 of 16 colours used") << fewColours << true;
    // Other kinds are left to Qt's reader.
    QTest::newRow("1 bit") << build(layout(40, 1)).file << false;
    QTest::newRow("24 bits") << build(layout(40, 24)).file << false;
    QTest::newRow("RLE4") << build(layout(40, 4, Rle4)).file << false;
    QTest::newRow("core header") << build(layout(12, 4)).file << false;
    QTest::newRow("V5 header") << build(layout(124, 8)).file << false;
    QTest::newRow("one byte short") << build(layout(40, 4)).file.chopped(1) << false;
    QTest::newRow("headers only") << build(layout(40, 8)).file.left(54) << false;
    QTest::newRow("not a picture") << QByteArray("Dear diary, today I drew a sine. And a cosine.")
                                   << false;
}

// The direct decoding of a plain indexed BMP gives what Qt's reader gives, or nothing.
void TestPictureFile::indexedBmpDecodedAsQtReadsIt() {
    QFETCH(QByteArray, file);
    QFETCH(bool, decoded);

    const QImage image = toolkit::decodeIndexedBmp(file);
    QCOMPARE(!image.isNull(), decoded);
    if (!decoded) return;
    const QImage read = QImage::fromData(file, "BMP");
    QCOMPARE(image.format(), read.format());
    QCOMPARE(image.colorTable(), read.colorTable());
    // Index by index: QImage's own comparison looks indices past the table up in it.
    QCOMPARE(image.size(), read.size());
    for (int y = 0; y < image.height(); ++y) {
        const QByteArrayView row(image.constScanLine(y), image.width());
        QVERIFY2(row == QByteArrayView(read.constScanLine(y), read.width()), qPrintable(QString::number(y)));
    }
    QCOMPARE(image.dotsPerMeterX(), read.dotsPerMeterX());
    QCOMPARE(image.dotsPerMeterY(), read.dotsPerMeterY());
}

QTEST_MAIN(TestPictureFile)
#include "tst_picture_file.moc"
