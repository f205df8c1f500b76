// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/bmp_check.h"

#include <QByteArray>
#include <QIODevice>
#include <array>

namespace toolkit {

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
constexpr int kInfoHeaderSize = 40;
constexpr int kOs2HeaderSize = 64;
constexpr int kV4HeaderSize = 108;
constexpr int kV5HeaderSize = 124;

constexpr int kUncompressed = 0;
constexpr int kRle8 = 1;
constexpr int kRle4 = 2;
constexpr int kBitFields = 3;

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<quint8>(bytes[at + i]);
    return value;
}

quint16 littleEndian16(const QByteArray& bytes, qsizetype at) {
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) |
                                static_cast<quint8>(bytes[at + 1]) << 8);
}

bool acceptedHeaderSize(quint32 size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == kOs2HeaderSize ||
           size == kV4HeaderSize || size == kV5HeaderSize;
}

bool acceptedCoding(int bits, int compression) {
    switch (compression) {
        case kUncompressed:
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case kRle8:
            return bits == 8;
        case kRle4:
            return bits == 4;
        case kBitFields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

// Bytes of a device read one at a time through a buffer of its own, so that a long code
// stream is walked without one call per byte.
class ByteStream {
public:
    explicit ByteStream(QIODevice& device) : device_(device) {}

    // False at the end of the device (or on a read error).
    bool next(quint8& byte) {
        if (pos_ == filled_) {
            const qint64 got = device_.read(buffer_.data(), static_cast<qint64>(buffer_.size()));
            if (got <= 0) return false;
            filled_ = got;
            pos_ = 0;
        }
        byte = static_cast<quint8>(buffer_[static_cast<size_t>(pos_++)]);
        return true;
    }

    bool skip(int count) {
        quint8 ignored = 0;
        for (int i = 0; i < count; ++i) {
            if (!next(ignored)) return false;
        }
        return true;
    }

private:
    QIODevice& device_;
    std::array<char, 65536> buffer_{};
    qint64 filled_ = 0;
    qint64 pos_ = 0;
};

// Walks an RLE8 or RLE4 code stream. Runs are pairs (count, pixels); a count of 0
// introduces a code: 0 ends the row, 1 ends the picture, 2 moves the position by the two
// bytes that follow, and any other number n is followed by n literal pixels, padded to a
// whole number of 16-bit words. Only the rows matter here: the reader clips what lies
// beyond a row's end.
bool rleStreamComplete(ByteStream& stream, qint64 height, bool fourBit) {
    qint64 row = 0;
    while (row < height) {
        quint8 count = 0;
        quint8 code = 0;
        if (!stream.next(count) || !stream.next(code)) return false;
        if (count != 0) continue;  // a run: its one byte of pixels is already read
        switch (code) {
            case 0:
                ++row;
                break;
            case 1:
                return true;
            case 2: {
                quint8 dx = 0;
                quint8 dy = 0;
                if (!stream.next(dx) || !stream.next(dy)) return false;
                row += dy;
                break;
            }
            default: {
                const int bytes = fourBit ? (code + 1) / 2 : code;
                if (!stream.skip(bytes + bytes % 2)) return false;
                break;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<BmpLayout> readBmpLayout(QIODevice& device) {
    if (device.isSequential() || !device.seek(0)) return std::nullopt;
    const QByteArray head = device.read(kFileHeaderSize + kV5HeaderSize);
    if (head.size() < kFileHeaderSize + 4 || !head.startsWith("BM")) return std::nullopt;

    const quint32 headerSize = littleEndian32(head, kFileHeaderSize);
    if (!acceptedHeaderSize(headerSize) || head.size() < kFileHeaderSize + headerSize) {
        return std::nullopt;
    }
    const qint32 dataOffset = static_cast<qint32>(littleEndian32(head, 10));
    const qsizetype at = kFileHeaderSize + 4;

    BmpLayout layout;
    qint64 height = 0;
    int planes = 0;
    quint32 coloursUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        // Qt reads the 16-bit width and height of the core header as signed numbers.
        layout.width = static_cast<qint16>(littleEndian16(head, at));
        height = static_cast<qint16>(littleEndian16(head, at + 2));
        planes = littleEndian16(head, at + 4);
        layout.bitsPerPixel = littleEndian16(head, at + 6);
        layout.compression = kUncompressed;
    } else {
        layout.width = static_cast<qint32>(littleEndian32(head, at));
        height = static_cast<qint32>(littleEndian32(head, at + 4));
        planes = littleEndian16(head, at + 8);
        layout.bitsPerPixel = littleEndian16(head, at + 10);
        layout.compression = static_cast<int>(littleEndian32(head, at + 12));
        coloursUsed = littleEndian32(head, at + 28);
    }
    layout.height = height < 0 ? -height : height;
    if (layout.width <= 0 || layout.height == 0 || planes != 1 ||
        !acceptedCoding(layout.bitsPerPixel, layout.compression)) {
        return std::nullopt;
    }

    // The reader reads the colour masks of a bit-field file that follow a header too
    // short to hold them, then the colour table, then moves on to the data offset if it
    // lies further on.
    qint64 pos = kFileHeaderSize + headerSize;
    if (layout.compression == kBitFields && headerSize < kV4HeaderSize) pos += 12;
    if (layout.bitsPerPixel <= 8) {
        const quint32 colours = coloursUsed != 0 ? coloursUsed : 1u << layout.bitsPerPixel;
        if (colours > 256) return std::nullopt;
        pos += static_cast<qint64>(colours) * (headerSize == kCoreHeaderSize ? 3 : 4);
    }
    layout.pixelStart = dataOffset > pos ? dataOffset : pos;
    return layout;
}

bool bmpPixelsComplete(QIODevice& device, const BmpLayout& layout) {
    const qint64 available = device.size() - layout.pixelStart;
    if (available <= 0) return false;
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        if (!device.seek(layout.pixelStart)) return false;
        ByteStream stream(device);
        return rleStreamComplete(stream, layout.height, layout.compression == kRle4);
    }
    const qint64 rowBytes = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    return available / rowBytes >= layout.height;
}

}  // namespace toolkit
