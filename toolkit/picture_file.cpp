// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/picture_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "toolkit/bmp_check.h"
#include "toolkit/error.h"
#include "toolkit/messages.h"
#include "toolkit/file_access.h"
#include "toolkit/formula_display.h"
#include "toolkit/text_file.h"

namespace toolkit {

namespace {

[[noreturn]] void notValid() {
    throw ToolkitError(QStringLiteral("ملف الصورة تالف أو ناقص"));
}

// Whether a picture of that size may be opened: it takes at most PictureByteLimit as a
// 32-bit image. Checked on what the headers claim, before the reader allocates anything
// (Qt's own allocation limit applies to the format the reader decodes to, which may be
// 1 bit a pixel, not to the 32-bit copy made of it), and on what it read.
bool withinLimit(qint64 width, qint64 height, qint64 byteLimit) {
    return width > 0 && height > 0 && width <= byteLimit / 4 / height;
}

// The picture as the 32-bit image the canvas paints on.
QImage toDrawable(const QImage& image, qint64 byteLimit) {
    if (!withinLimit(image.width(), image.height(), byteLimit)) notValid();
    if (image.format() == QImage::Format_RGB32) return image;
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull()) notValid();
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// A file opened through the file access, as the random-access device the image readers
// read. Remembers whether a seek or a read failed: a picture read from a file that could
// not be read whole is refused with the file's error, whatever the reader made of it.
class FileDevice final : public QIODevice {
public:
    explicit FileDevice(ReadFile& file) : file_(file) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~FileDevice() override { close(); }

    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 position) override {
        if (!QIODevice::seek(position)) return false;
        if (file_.seek(position)) return true;
        failed_ = true;
        return false;
    }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 got = file_.read(data, maxSize);
        if (got < 0) failed_ = true;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    ReadFile& file_;
    bool failed_ = false;
};

ToolkitError fileError(const ReadFile& file, int fallback) {
    const int errorNumber = file.systemError();
    return ToolkitError(fileErrorText(errorNumber ? errorNumber : fallback));
}

constexpr qint64 kWriteChunk = 64 * 1024;

// The palette of a decoded BMP picture of a given depth: the colours its pixels can index.
// Qt's reader gives the table as many entries as the file names, which may be more than
// the depth can reach.
PicturePalette paletteOf(const QImage& decoded, int bitsPerPixel) {
    PicturePalette palette;
    const QList<QRgb> table = decoded.colorTable();
    if (bitsPerPixel > 8 || table.isEmpty()) return palette;
    palette.bitsPerPixel = bitsPerPixel;
    for (const QRgb colour : table.first(std::min<qsizetype>(table.size(), 1 << bitsPerPixel))) {
        palette.colors.append(colour | 0xff000000u);
    }
    return palette;
}

void put16(char* at, quint16 value) {
    qToLittleEndian(value, at);
}

void put32(char* at, quint32 value) {
    qToLittleEndian(value, at);
}

// The picture as an uncompressed BMP file at the palette's depth, its colour table the
// palette: a file header, a 40-byte info header, the table (blue, green, red, 0 for each
// colour), then the rows from the bottom one up, each padded to a multiple of 4 bytes, the
// leftmost pixel in the highest bits of its byte. Nothing when a pixel's colour is not in
// the palette, or when there is no palette.
std::optional<QByteArray> indexedBmp(const QImage& picture, const PicturePalette& palette) {
    const int bits = palette.bitsPerPixel;
    if ((bits != 1 && bits != 4 && bits != 8) || palette.colors.isEmpty() ||
        palette.colors.size() > (1 << bits) || picture.isNull() || picture.hasAlphaChannel()) {
        return std::nullopt;
    }
    const QImage pixels = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) return std::nullopt;

    // A colour listed twice is written with its first index.
    QHash<QRgb, int> indexOf;
    for (qsizetype i = 0; i < palette.colors.size(); ++i) {
        const QRgb colour = palette.colors[i] | 0xff000000u;
        if (!indexOf.contains(colour)) indexOf.insert(colour, static_cast<int>(i));
    }

    constexpr qint64 fileHeader = 14;
    constexpr qint64 infoHeader = 40;
    const qint64 width = pixels.width();
    const qint64 height = pixels.height();
    const qint64 colours = palette.colors.size();
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    const qint64 dataStart = fileHeader + infoHeader + 4 * colours;
    const qint64 fileSize = dataStart + rowBytes * height;
    // The header's fields are 32-bit.
    if (fileSize > std::numeric_limits<qint32>::max()) return std::nullopt;

    QByteArray file(fileSize, '\0');
    char* out = file.data();
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, static_cast<quint32>(fileSize));
    put32(out + 10, static_cast<quint32>(dataStart));
    char* info = out + fileHeader;
    // Width and height (positive: the rows bottom-up), one plane, the depth, no compression,
    // the size of the pixel data, the resolution, the colours in the table, all of them
    // needed.
    put32(info, infoHeader);
    put32(info + 4, static_cast<quint32>(width));
    put32(info + 8, static_cast<quint32>(height));
    put16(info + 12, 1);
    put16(info + 14, static_cast<quint16>(bits));
    put32(info + 16, 0);
    put32(info + 20, static_cast<quint32>(rowBytes * height));
    put32(info + 24, static_cast<quint32>(std::max(pixels.dotsPerMeterX(), 0)));
    put32(info + 28, static_cast<quint32>(std::max(pixels.dotsPerMeterY(), 0)));
    put32(info + 32, static_cast<quint32>(colours));
    put32(info + 36, 0);
    char* table = info + infoHeader;
    for (const QRgb colour : palette.colors) {
        *table++ = static_cast<char>(qBlue(colour));
        *table++ = static_cast<char>(qGreen(colour));
        *table++ = static_cast<char>(qRed(colour));
        *table++ = 0;
    }

    // Pictures are drawn in a few colours, in long runs: the last colour's index is kept.
    QRgb lastColour = 0;
    int lastIndex = -1;
    for (qint64 y = 0; y < height; ++y) {
        const QRgb* source =
            reinterpret_cast<const QRgb*>(pixels.constScanLine(static_cast<int>(y)));
        auto* row = reinterpret_cast<uchar*>(out + dataStart + (height - 1 - y) * rowBytes);
        for (qint64 x = 0; x < width; ++x) {
            const QRgb colour = source[x] | 0xff000000u;
            if (lastIndex < 0 || colour != lastColour) {
                const auto found = indexOf.constFind(colour);
                if (found == indexOf.constEnd()) return std::nullopt;
                lastColour = colour;
                lastIndex = found.value();
            }
            const qint64 bit = x * bits;
            row[bit / 8] |= static_cast<uchar>(lastIndex << (8 - bits - bit % 8));
        }
    }
    return file;
}

// The picture's file as it is to be written.
QByteArray encodePicture(const QImage& picture, bool png, const PicturePalette& palette) {
    if (!png) {
        if (std::optional<QByteArray> indexed = indexedBmp(picture, palette)) return *indexed;
    }
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter encoder(&encoded, png ? "png" : "bmp");
    if (!encoder.write(picture)) throw ToolkitError(messages::pictureNotEncoded());
    return encoded.data();
}

}  // namespace

PicturePalette paletteOf(const QImage& picture) {
    switch (picture.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return paletteOf(picture, 1);
        case QImage::Format_Indexed8:
            return paletteOf(picture, picture.colorCount() <= 16 ? 4 : 8);
        default:
            return {};
    }
}

QImage readPicture(QIODevice& device, const QByteArray& format, qint64 byteLimit,
                   PicturePalette* palette) {
    int bmpBits = 0;
    if (format == "bmp") {
        const std::optional<BmpLayout> layout = readBmpLayout(device);
        if (layout) bmpBits = layout->bitsPerPixel;
        if (!layout || !withinLimit(layout->width, layout->height, byteLimit) ||
            !bmpPixelsComplete(device, *layout)) {
            notValid();
        }
    }
    if (!device.seek(0)) notValid();

    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    // In whole megabytes, rounded up: withinLimit() is the exact check.
    constexpr qint64 megabyte = 1024 * 1024;
    reader.setAllocationLimit(static_cast<int>(std::clamp<qint64>(
        (byteLimit + megabyte - 1) / megabyte, 1, std::numeric_limits<int>::max())));
    // Readers that know the size from the header tell it before decoding anything.
    const QSize size = reader.size();
    if (size.isValid() && !withinLimit(size.width(), size.height(), byteLimit)) notValid();
    const QImage image = reader.read();
    if (image.isNull()) notValid();
    QImage drawable = toDrawable(image, byteLimit);
    if (drawable.isNull()) notValid();
    if (palette) *palette = bmpBits > 0 ? paletteOf(image, bmpBits) : PicturePalette();
    return drawable;
}

namespace {

QImage loadPicture(const QString& path, qint64 byteLimit, PicturePalette* palette) {
    const QFileInfo info(path);
    const QString extension = info.suffix();
    const QByteArray format = extension.toLower().toLatin1();
    if (extension.isEmpty() || !QImageReader::supportedImageFormats().contains(format)) {
        throw ToolkitError(QStringLiteral("نوع ملف الصورة غير معروف (%1)")
                              .arg(isolatedPath(QLatin1Char('.') + extension)));
    }

    const std::unique_ptr<ReadFile> file = fileAccess().readFile(path);
    if (!file->open()) {
        // Qt refuses a folder with a text of its own, without a system error.
        if (info.isDir()) throw ToolkitError(fileErrorText(EISDIR));
        throw fileError(*file, EACCES);
    }
    FileDevice device(*file);
    QImage picture;
    PicturePalette colours;
    try {
        picture = readPicture(device, format, byteLimit, &colours);
    } catch (const ToolkitError&) {
        if (device.failed()) throw fileError(*file, EIO);
        throw;
    }
    if (device.failed()) throw fileError(*file, EIO);
    if (palette) *palette = std::move(colours);
    return picture;
}

}  // namespace

QImage loadPicture(const QString& path, qint64 byteLimit) {
    return loadPicture(path, byteLimit, nullptr);
}

QImage loadPicture(const QString& path, PicturePalette& palette) {
    return loadPicture(path, PictureByteLimit, &palette);
}

void savePicture(const QImage& picture, const QString& path, const PicturePalette& palette) {
    const bool png = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    const QByteArray bytes = encodePicture(picture, png, palette);

    // The text file writer is the program's one way of replacing a file safely.
    // It checks every write and the flush and commits only a complete file.
    TextWriter file(path);
    for (qint64 at = 0; at < bytes.size(); at += kWriteChunk) {
        const qint64 count = std::min(kWriteChunk, bytes.size() - at);
        file.writeBytes(std::string_view(bytes.constData() + at, static_cast<size_t>(count)));
    }
    file.close();
}

}  // namespace toolkit
