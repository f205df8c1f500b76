// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

class QIODevice;

namespace toolkit {

// The most memory a picture may take once opened as a 32-bit image: 256 MB, a square of
// 8192 pixels or a screen capture of 7680 x 4320. A file claiming more is refused before
// anything is allocated for it.
inline constexpr qint64 PictureByteLimit = 256LL * 1024 * 1024;

// The colour table of an indexed BMP picture (1, 4 or 8 bits a pixel) as it was opened.
// The picture itself is held as a 32-bit image; the palette lets a BMP saved from it keep
// the file's depth while every pixel still has one of these colours.
struct PicturePalette {
    int bitsPerPixel = 0;  // 1, 4 or 8; 0 for a picture that had no colour table
    QList<QRgb> colors;    // opaque; at most 2^bitsPerPixel of them, in the file's order

    bool operator==(const PicturePalette&) const = default;
};

// The palette of a picture held in one of QImage's indexed formats, as QImage reads a BMP
// file of 1, 4 or 8 bits a pixel: its colour table, at the smallest BMP depth that holds
// it (1 bit for Format_Mono, 4 bits for up to 16 colours, else 8). Empty for a picture in
// any other format.
PicturePalette paletteOf(const QImage& picture);

// Opens a picture file to draw on, as a Format_RGB32 image in the picture's own size; the
// caller's picture is replaced only by what this returns. The extension decides how the
// file is read, among the kinds Qt's image readers know (bmp, png, jpg, jpeg, gif, ico,
// ...; letters in either case), and the file must be of that kind. Transparent parts
// become white, as on paper. Raises ToolkitError:
//   "نوع ملف الصورة غير معروف (.ext)" when no reader knows the extension (ext as in
//   the name; "(.)" for a name without one),
//   "File not found" or "File access denied" when the file cannot be opened,
//   the file's error ("I/O error 5", ...) when reading it fails part way,
//   "ملف الصورة تالف أو ناقص" when it does not decode, when a BMP file is shorter than
//   its headers promise, or when the picture would take more than PictureByteLimit.
// The file is read through fileAccess() (toolkit/file_access.h), no more of it than the
// reader needs. The program always uses PictureByteLimit; the fuzz target gives a smaller
// limit, so that it decodes no picture that takes seconds to fill.
QImage loadPicture(const QString& path, qint64 byteLimit = PictureByteLimit);

// The same, and the palette of a BMP file of 1, 4 or 8 bits a pixel (an empty palette for
// any other file). The palette is set only when the picture is returned.
QImage loadPicture(const QString& path, PicturePalette& palette);

// The same from a random-access device, the format named as QImageReader names it ("bmp",
// "png", ...). The device is read from its start. The palette, when asked for, as above.
QImage readPicture(QIODevice& device, const QByteArray& format, qint64 byteLimit = PictureByteLimit,
                   PicturePalette* palette = nullptr);

// Writes the picture to the file, replacing any file of that name: as PNG when the name
// ends in ".png" (either case), as BMP otherwise. A BMP file keeps the palette's depth,
// with the palette as its colour table, while every pixel has one of its colours (the
// title picture of 16 colours is saved at 4 bits a pixel as long as nothing of another
// colour has been drawn on it); any other BMP file has 24 bits a pixel. Nothing reaches
// the named file unless all of it has been written: on any failure an existing file keeps
// its old content and no temporary file is left beside it (it is written through
// fileAccess() by a TextWriter, which checks every write and the flush before it
// commits). Only a regular file or a new one is written, through symbolic links to the file
// at their end: a pipe, a device, a socket or a folder raises FileRefused and is left as it
// is. Any other failure raises ToolkitError; either text names the file and says why.
void savePicture(const QImage& picture, const QString& path, const PicturePalette& palette = {});

}  // namespace toolkit
