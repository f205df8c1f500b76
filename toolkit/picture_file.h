#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace toolkit {

// The most memory a picture may take once opened as a 32-bit image: 256 MB, a square of
// 8192 pixels or a screen capture of 7680 x 4320. A file claiming more is refused before
// anything is allocated for it.
inline constexpr qint64 PictureByteLimit = 256LL * 1024 * 1024;

// Opens a picture file to draw on, as a Format_RGB32 image in the picture's own size; the
// caller's picture is replaced only by what this returns. The extension decides how the
// file is read, among the kinds Qt's image readers know (bmp, png, jpg, jpeg, gif, ico,
// ...; letters in either case), and the file must be of that kind. Transparent parts
// become white, as on paper. Raises ToolkitError:
//   "Unknown picture file extension (.ext)" when no reader knows the extension (ext as in
//   the name; "(.)" for a name without one),
//   "File not found" or "File access denied" when the file cannot be opened,
//   the file's error ("I/O error 5", ...) when reading it fails part way,
//   "Bitmap image is not valid" when it does not decode, when a BMP file is shorter than
//   its headers promise, or when the picture would take more than PictureByteLimit.
// The file is read through fileAccess() (toolkit/file_access.h), no more of it than the
// reader needs. The program always uses PictureByteLimit; the fuzz target gives a smaller
// limit, so that it decodes no picture that takes seconds to fill.
QImage loadPicture(const QString& path, qint64 byteLimit = PictureByteLimit);

// The same from a random-access device, the format named as QImageReader names it ("bmp",
// "png", ...). The device is read from its start.
QImage readPicture(QIODevice& device, const QByteArray& format,
                   qint64 byteLimit = PictureByteLimit);

// Writes the picture to the file, replacing any file of that name: as PNG when the name
// ends in ".png" (either case), as BMP otherwise. Nothing reaches the named file unless
// all of it has been written: on any failure an existing file keeps its old content and
// no temporary file is left beside it (it is written through fileAccess() by a
// TextWriter, which checks every write and the flush before it commits). Raises
// ToolkitError ("File not found", "File access denied", "Disk full", ...) on failure.
void savePicture(const QImage& picture, const QString& path);

}  // namespace toolkit
