// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>

// Builds BMP files of every kind Qt's reader takes, written byte by byte here rather than
// by Qt's writer (which makes only a few of them), together with the picture each one
// holds.
namespace bmp_builder {

// Turns a Layout into the bytes of a BMP file and, next to them, the image those bytes stand for.
// build() fills separate buffers for header, palette and pixel rows, then joins them behind the
// 14-byte file header once their sizes are known. Colours come from fixed formulas over x and y,
// and the file and the picture call the same ones, which keeps the two in step. patch32() comes
// afterwards, to change one field of the finished bytes. The enum values go into the header's
// compression field as they are.
enum Compression { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// The fields must suit each other, since build() takes them as given: Rle8 goes with 8 bits and
// Rle4 with 4, as an index above 15 would spill into the neighbouring nibble. Above 8 bits the
// number of colours is 0, and paletteIndex() in a run-length row would divide by it.
struct Layout {
    int headerSize = 40;  // 12, 40, 64, 108 or 124
    int bits = 24;        // 1, 4, 8, 16, 24 or 32
    Compression compression = None;
    int width = 13;
    int height = 7;
    bool topDown = false;
};

struct Built {
    QByteArray file;
    QImage picture;        // what the file shows, Format_RGB32
    qsizetype pixelStart;  // where the pixel data begins
};

namespace detail {

// Low byte first, as BMP stores its numbers: 0x1234 becomes 34 12. put32() keeps that order by
// writing its low half first.
inline void put16(QByteArray& out, quint16 v) {
    out.append(static_cast<char>(v & 0xff)).append(static_cast<char>(v >> 8));
}

inline void put32(QByteArray& out, quint32 v) {
    put16(out, static_cast<quint16>(v & 0xffff));
    put16(out, static_cast<quint16>(v >> 16));
}

inline QRgb paletteColour(int i) {
    // The multipliers are odd, so no two of the 256 possible indexes get the same colour.
    return qRgb(i * 53 % 256, i * 101 % 256, i * 29 % 256);
}

inline int paletteIndex(int x, int y, int colours) {
    return (x * 3 + y * 5) % colours;
}

// 16-bit pixels: five bits for each of red, green and blue (six for green with bit
// fields), widened to eight as Qt's reader does, by a shift.
inline quint16 pixel16(int x, int y, bool sixBitGreen, QRgb* colour) {
    const int r = (x * 3 + 1) % 32;
    const int g = (y * 7 + 2) % (sixBitGreen ? 64 : 32);
    const int b = (x + y) % 32;
    *colour = qRgb(r << 3, sixBitGreen ? g << 2 : g << 3, b << 3);
    // At x 0, y 0 red is 1, green 2 and blue 0, which packs to 0x0840 with six green bits and
    // 0x0440 with five.
    return static_cast<quint16>(sixBitGreen ? r << 11 | g << 5 | b : r << 10 | g << 5 | b);
}

inline QRgb pixel24(int x, int y) {
    return qRgb(x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256);
}

}  // namespace detail

inline Built build(const Layout& layout) {
    using namespace detail;
    const bool core = layout.headerSize == 12;
    const bool indexed = layout.bits <= 8;
    const int colours = indexed ? 1 << layout.bits : 0;

    Built built;
    built.picture = QImage(layout.width, layout.height, QImage::Format_RGB32);

    // Colour masks of a bit-field file: in the V4 and V5 headers, after an info header.
    QByteArray masks;
    // The masks, the stored pixels and the picture must all follow this one flag: 5-6-5 with bit
    // fields, 5-5-5 without.
    const bool sixBitGreen = layout.bits == 16 && layout.compression == BitFields;
    if (layout.bits == 16) {
        put32(masks, sixBitGreen ? 0xf800 : 0x7c00);
        put32(masks, sixBitGreen ? 0x07e0 : 0x03e0);
        put32(masks, 0x001f);
    } else {
        put32(masks, 0x00ff0000);
        put32(masks, 0x0000ff00);
        put32(masks, 0x000000ff);
    }

    QByteArray header;
    put32(header, static_cast<quint32>(layout.headerSize));
    // A negative height tells the reader that the top row comes first; in 32 bits, -7 is stored as
    // 0xfffffff9.
    const int storedHeight = layout.topDown ? -layout.height : layout.height;
    if (core) {
        put16(header, static_cast<quint16>(layout.width));
        put16(header, static_cast<quint16>(storedHeight));
        put16(header, 1);
        put16(header, static_cast<quint16>(layout.bits));
    } else {
        put32(header, static_cast<quint32>(layout.width));
        put32(header, static_cast<quint32>(storedHeight));
        put16(header, 1);
        put16(header, static_cast<quint16>(layout.bits));
        put32(header, layout.compression);
        put32(header, 0);  // image size: may be 0 when uncompressed
        put32(header, 2835);
        put32(header, 2835);
        put32(header, 0);  // colours used: all
        put32(header, 0);
        if (layout.headerSize >= 108) {
            header.append(masks);
            put32(header, 0);              // no alpha
            put32(header, 0x73524742);     // sRGB
            header.append(36 + 12, '\0');  // end points, gammas
            if (layout.headerSize == 124) header.append(16, '\0');
        }
        header.resize(layout.headerSize, '\0');  // the OS/2 header's fields past 40
        // The size field still says 40 here, but the masks count in header.size(), so the pixel
        // offset computed below skips them too.
        if (layout.compression == BitFields && layout.headerSize < 108) header.append(masks);
    }

    QByteArray palette;
    for (int i = 0; i < colours; ++i) {
        const QRgb c = paletteColour(i);
        palette.append(static_cast<char>(qBlue(c)))
            .append(static_cast<char>(qGreen(c)))
            .append(static_cast<char>(qRed(c)));
        // Palette entries take four bytes, except after the 12-byte header, where they take three.
        if (!core) palette.append('\0');
    }

    QByteArray pixels;
    for (int stored = 0; stored < layout.height; ++stored) {
        // Bottom-up files begin with the last row: with height 7, stored row 0 is y 6.
        const int y = layout.topDown ? stored : layout.height - 1 - stored;
        QByteArray row;
        if (layout.compression == Rle8 || layout.compression == Rle4) {
            const bool four = layout.compression == Rle4;
            int x = 0;
            // Three pixels in absolute mode, the rest as runs.
            if (layout.width >= 3) {
                row.append('\0').append('\3');
                const int a = paletteIndex(0, y, colours);
                const int b = paletteIndex(1, y, colours);
                const int c = paletteIndex(2, y, colours);
                if (four) {
                    row.append(static_cast<char>(a << 4 | b)).append(static_cast<char>(c << 4));
                } else {
                    // Absolute data must fill whole 16-bit words, so three index bytes need a
                    // fourth; the three nibbles of Rle4 already take two bytes.
                    row.append(static_cast<char>(a))
                        .append(static_cast<char>(b))
                        .append(static_cast<char>(c))
                        .append('\0');
                }
                x = 3;
            }
            for (; x < layout.width; x += four ? 2 : 1) {
                const int a = paletteIndex(x, y, colours);
                if (four) {
                    const bool pair = x + 1 < layout.width;
                    // An odd pixel at the end becomes a run of one with a zero low nibble: width
                    // 12 leaves nine pixels after the absolute ones, four pairs and a single.
                    const int b = pair ? paletteIndex(x + 1, y, colours) : 0;
                    row.append(static_cast<char>(pair ? 2 : 1)).append(static_cast<char>(a << 4 | b));
                } else {
                    row.append('\1').append(static_cast<char>(a));
                }
            }
            row.append('\0').append('\0');
        } else {
            quint32 acc = 0;
            int accBits = 0;
            for (int x = 0; x < layout.width; ++x) {
                if (indexed) {
                    const int index = paletteIndex(x, y, colours);
                    // The leftmost pixel ends up in the highest bits of the byte.
                    acc = acc << layout.bits | static_cast<quint32>(index);
                    accBits += layout.bits;
                    if (accBits == 8) {
                        row.append(static_cast<char>(acc));
                        acc = 0;
                        accBits = 0;
                    }
                } else if (layout.bits == 16) {
                    QRgb colour = 0;
                    put16(row, pixel16(x, y, sixBitGreen, &colour));
                } else {
                    const QRgb c = pixel24(x, y);
                    row.append(static_cast<char>(qBlue(c)))
                        .append(static_cast<char>(qGreen(c)))
                        .append(static_cast<char>(qRed(c)));
                    if (layout.bits == 32) row.append('\0');
                }
            }
            // Left-aligns an unfinished byte: 13 pixels of 1 bit leave five bits, shifted up by
            // three.
            if (accBits > 0) row.append(static_cast<char>(acc << (8 - accBits)));
            while (row.size() % 4 != 0) row.append('\0');
        }
        pixels.append(row);
        // Painted at y, not at the stored row, so the picture is upright whichever way the file is
        // ordered.
        for (int x = 0; x < layout.width; ++x) {
            QRgb colour = 0;
            if (indexed) {
                colour = paletteColour(paletteIndex(x, y, colours));
            } else if (layout.bits == 16) {
                pixel16(x, y, sixBitGreen, &colour);
            } else {
                colour = pixel24(x, y);
            }
            built.picture.setPixel(x, y, colour);
        }
    }
    // The end-of-bitmap code, once after the end-of-line code of the last row.
    if (layout.compression == Rle8 || layout.compression == Rle4) pixels.append('\0').append('\1');

    // The default layout has 40-byte rows (39 and one of padding), so the pixels start at 14 + 40
    // = 54 and the file is 54 + 7 * 40 = 334 bytes long.
    const qsizetype offset = 14 + header.size() + palette.size();
    built.file = "BM";
    put32(built.file, static_cast<quint32>(offset + pixels.size()));
    put32(built.file, 0);
    put32(built.file, static_cast<quint32>(offset));
    built.file.append(header).append(palette).append(pixels);
    built.pixelStart = offset;
    return built;
}

// Rewrites a little-endian 32-bit field of a built file.
inline void patch32(QByteArray& file, qsizetype at, quint32 value) {
    // Overwrites four bytes in place, so at + 4 must not exceed the file's size. With a header of
    // 40 bytes or more, the width is at 18, after the file header and the size field.
    qToLittleEndian(value, file.data() + at);
}

}  // namespace bmp_builder
