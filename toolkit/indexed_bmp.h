// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QImage>

namespace toolkit {

// Decodes a BMP file held in memory, when it is of the one simple kind: a 40-byte info
// header, 4 or 8 bits a pixel, no compression, rows stored bottom-up or top-down. The image
// is what Qt's reader gives for such a file, without the reader's search for a handler among
// the image format plugins: Format_Indexed8, the file's colour table (as many colours as
// the header says are used, all of the depth's when it says 0), its resolution. A null image
// for a file of any other kind, or one shorter than its pixels (read those with QImage).
QImage decodeIndexedBmp(QByteArrayView file);

}  // namespace toolkit
