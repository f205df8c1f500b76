#include "toolkit/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cerrno>
#include <string_view>

#include "toolkit/bmp_check.h"
#include "toolkit/error.h"
#include "toolkit/text_file.h"

namespace toolkit {

namespace {

[[noreturn]] void notValid() {
    throw ToolkitError(QStringLiteral("Bitmap image is not valid"));
}

bool withinLimit(qint64 width, qint64 height) {
    return width > 0 && height > 0;
}

// The picture as the 32-bit image the canvas paints on.
QImage toDrawable(const QImage& image) {
    if (!withinLimit(image.width(), image.height())) notValid();
    if (image.format() == QImage::Format_RGB32) return image;
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull()) notValid();
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

}  // namespace

QImage readPicture(QIODevice& device, const QByteArray& format) {
    if (format == "bmp") {
        const std::optional<BmpLayout> layout = readBmpLayout(device);
        if (!layout || !withinLimit(layout->width, layout->height) ||
            !bmpPixelsComplete(device, *layout)) {
            notValid();
        }
    }
    if (!device.seek(0)) notValid();

    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(static_cast<int>(PictureByteLimit / (1024 * 1024)));
    // Readers that know the size from the header tell it before decoding anything.
    const QSize size = reader.size();
    if (size.isValid() && !withinLimit(size.width(), size.height())) notValid();
    const QImage image = reader.read();
    if (image.isNull()) notValid();
    QImage drawable = toDrawable(image);
    if (drawable.isNull()) notValid();
    return drawable;
}

QImage loadPicture(const QString& path) {
    const QFileInfo info(path);
    const QString extension = info.suffix();
    const QByteArray format = extension.toLower().toLatin1();
    if (extension.isEmpty() || !QImageReader::supportedImageFormats().contains(format)) {
        throw ToolkitError(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    }

    if (!info.exists()) throw ToolkitError(fileErrorText(ENOENT));
    if (info.isDir()) throw ToolkitError(fileErrorText(EISDIR));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw ToolkitError(fileErrorText(EACCES));
    return readPicture(file, format);
}

void savePicture(const QImage& picture, const QString& path) {
    const bool png = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter encoder(&encoded, png ? "png" : "bmp");
    if (!encoder.write(picture)) throw ToolkitError(encoder.errorString());

    // The text file writer is the program's one way of replacing a file safely.
    const QByteArray& bytes = encoded.data();
    TextWriter file(path);
    file.writeBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    file.close();
}

}  // namespace toolkit
