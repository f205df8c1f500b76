// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <optional>

class QIODevice;

namespace toolkit {

// What a BMP file's headers promise, read the way Qt's BMP reader reads them: the file
// header, then a core (12 bytes), info (40), OS/2 (64), V4 (108) or V5 (124) header, the
// colour masks of a bit-field file, the colour table of a file of 8 bits or fewer, then
// the pixels, from the file header's data offset when it points beyond all that.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0;      // rows, whether stored bottom-up or top-down
    int bitsPerPixel = 0;   // 1, 4, 8, 16, 24 or 32
    int compression = 0;    // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    qint64 pixelStart = 0;  // where the reader starts reading pixels, from the file's start
};

// Reads the headers from the start of a random-access device. Nothing when they are not
// headers Qt's reader accepts (no "BM", a header size it does not read as such, a bit
// depth or compression it refuses, a colour table of more than 256 entries, a width of 0
// or less, no rows). Headers of other sizes (the rare 52- and 56-byte ones) are refused:
// the reader would take their fields for those of the 12-byte header and show garbage.
std::optional<BmpLayout> readBmpLayout(QIODevice& device);

// Whether the device holds all the pixels the layout promises. Qt's reader fills in
// whatever a short file lacks without a word, so a truncated file would open as a picture
// with a blank or random bottom part.
//
// Uncompressed: every row of the picture, each padded to 4 bytes, from pixelStart.
// RLE: a compressed file has no fixed size, so its code stream is walked instead; it is
// complete when the end-of-picture code, or the end of the last row, comes before the end
// of the file. A file that stops in the middle of a code, or before its last row, is not.
bool bmpPixelsComplete(QIODevice& device, const BmpLayout& layout);

}  // namespace toolkit
