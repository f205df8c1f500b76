#include "toolkit/picture_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cerrno>
#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>

#include "toolkit/bmp_check.h"
#include "toolkit/error.h"
#include "toolkit/file_access.h"
#include "toolkit/text_file.h"

namespace toolkit {

namespace {

[[noreturn]] void notValid() {
    throw ToolkitError(QStringLiteral("Bitmap image is not valid"));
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
    explicit FileDevice(ReadFile& file) : file_(file) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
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

}  // namespace

QImage readPicture(QIODevice& device, const QByteArray& format, qint64 byteLimit) {
    if (format == "bmp") {
        const std::optional<BmpLayout> layout = readBmpLayout(device);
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
    return drawable;
}

QImage loadPicture(const QString& path, qint64 byteLimit) {
    const QFileInfo info(path);
    const QString extension = info.suffix();
    const QByteArray format = extension.toLower().toLatin1();
    if (extension.isEmpty() || !QImageReader::supportedImageFormats().contains(format)) {
        throw ToolkitError(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    }

    const std::unique_ptr<ReadFile> file = fileAccess().readFile(path);
    if (!file->open()) {
        // Qt refuses a folder with a text of its own, without a system error.
        if (info.isDir()) throw ToolkitError(fileErrorText(EISDIR));
        throw fileError(*file, EACCES);
    }
    FileDevice device(*file);
    QImage picture;
    try {
        picture = readPicture(device, format, byteLimit);
    } catch (const ToolkitError&) {
        if (device.failed()) throw fileError(*file, EIO);
        throw;
    }
    if (device.failed()) throw fileError(*file, EIO);
    return picture;
}

void savePicture(const QImage& picture, const QString& path) {
    const bool png = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter encoder(&encoded, png ? "png" : "bmp");
    if (!encoder.write(picture)) throw ToolkitError(encoder.errorString());

    // The text file writer is the program's one way of replacing a file safely.
    // It checks every write and the flush and commits only a complete file.
    const QByteArray& bytes = encoded.data();
    TextWriter file(path);
    for (qint64 at = 0; at < bytes.size(); at += kWriteChunk) {
        const qint64 count = std::min(kWriteChunk, bytes.size() - at);
        file.writeBytes(std::string_view(bytes.constData() + at, static_cast<size_t>(count)));
    }
    file.close();
}

}  // namespace toolkit
