// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the picture loader of the open command. The input is "EXT<LF>CONTENT": the file
// "picture.EXT" (bmp, png, jpg, gif, ico, ppm, xpm, ... or any other extension) holding
// CONTENT, opened with loadPicture through the program's file access. It must raise nothing
// but ToolkitError, and a picture it opens is a 32-bit image within the limit.
//
// The limit is kFuzzByteLimit (1 MB, 262,144 pixels) instead of the program's
// PictureByteLimit: a few bytes of RLE, GIF or PNG may legitimately claim a picture of up to
// 64 million pixels, which takes seconds to fill under the sanitizers and would stop the
// campaign as a timeout (and pictures of a few million pixels, 30 ms each, would slow it
// down tenfold). The same code checks either limit; the program's own is tested in
// tst_picture_file.

#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/memory_files.h"
#include "toolkit/error.h"
#include "toolkit/picture_file.h"

namespace {

constexpr qint64 kFuzzByteLimit = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0 || newline > 8) return 0;
    const QString path = QStringLiteral("picture.") + QString::fromLatin1(input.left(newline));
    fuzzing::MemoryFiles files;
    toolkit::ScopedFileAccess installed(files);
    files.files[path] = input.mid(newline + 1);

    try {
        const QImage picture = toolkit::loadPicture(path, kFuzzByteLimit);
        if (picture.format() != QImage::Format_RGB32 || picture.isNull()) std::abort();
        if (qint64(picture.width()) * picture.height() * 4 > kFuzzByteLimit) std::abort();
    } catch (const toolkit::ToolkitError&) {
    }
    return 0;
}
