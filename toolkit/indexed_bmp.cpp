// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/indexed_bmp.h"

#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace toolkit {

namespace {

// Turns an uncompressed 4- or 8-bit palette BMP held in memory into an 8-bit indexed QImage,
// checking the headers and sizes before reading any colour or pixel, and answers with a null image
// when a check fails.
constexpr qsizetype FileHeaderSize = 14;
constexpr quint32 InfoHeaderSize = 40;

// Does no bounds check: the caller makes sure that both bytes exist.
quint16 read16(QByteArrayView file, qsizetype at) {
    return qFromLittleEndian<quint16>(file.data() + at);
}

quint32 read32(QByteArrayView file, qsizetype at) {
    return qFromLittleEndian<quint32>(file.data() + at);
}

}  // namespace

QImage decodeIndexedBmp(QByteArrayView file) {
    const qsizetype tableStart = FileHeaderSize + InfoHeaderSize;
    // The size is tested first, since every header read below relies on these 54 bytes.
    if (file.size() < tableStart || file[0] != 'B' || file[1] != 'M') return {};
    const quint32 pixelStart = read32(file, 10);
    const qint32 width = qint32(read32(file, 18));
    const qint32 storedHeight = qint32(read32(file, 22));
    const int bits = read16(file, 28);
    // The smallest qint32 is turned away because std::abs() cannot represent its positive value.
    if (read32(file, 14) != InfoHeaderSize || read16(file, 26) != 1 || read32(file, 30) != 0 ||
        (bits != 4 && bits != 8) || width <= 0 || storedHeight == 0 ||
        storedHeight == std::numeric_limits<qint32>::min()) {
        return {};
    }
    const quint32 used = read32(file, 46);
    // Zero stands for a full table: 16 colours at 4 bits, 256 at 8.
    const qsizetype colours = used == 0 ? qsizetype(1) << bits : qsizetype(used);
    if (colours > (qsizetype(1) << bits)) return {};
    const qsizetype height = std::abs(storedHeight);
    // Rows are padded to whole 4-byte units: 9 pixels of 4 bits are 36 bits, (36 + 31) / 32 = 2
    // units, 8 bytes.
    const qsizetype rowBytes = (qsizetype(width) * bits + 31) / 32 * 4;
    if (qsizetype(pixelStart) < tableStart + 4 * colours ||
        qsizetype(pixelStart) + rowBytes * height > file.size()) {
        return {};
    }

    QImage image(width, int(height), QImage::Format_Indexed8);
    if (image.isNull()) return {};
    QList<QRgb> table(colours);
    for (qsizetype i = 0; i < colours; ++i) {
        const auto* entry = reinterpret_cast<const uchar*>(file.data() + tableStart + 4 * i);
        // Entries are stored blue, green, red; the fourth byte is ignored.
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    image.setColorTable(table);
    image.setDotsPerMeterX(qint32(read32(file, 38)));
    image.setDotsPerMeterY(qint32(read32(file, 42)));

    for (qsizetype stored = 0; stored < height; ++stored) {
        const auto* in = reinterpret_cast<const uchar*>(file.data() + pixelStart + stored * rowBytes);
        uchar* out = image.scanLine(int(storedHeight < 0 ? stored : height - 1 - stored));
        if (bits == 8) {
            std::copy(in, in + width, out);
            continue;
        }
        // The leftmost pixel in the high half of each byte.
        for (qint32 x = 0; x + 1 < width; x += 2) {
            *out++ = *in >> 4;
            *out++ = *in++ & 0x0f;
        }
        // An odd width leaves one pixel, in the high half of the last byte used.
        if (width % 2 != 0) *out = *in >> 4;
    }
    return image;
}

}  // namespace toolkit
