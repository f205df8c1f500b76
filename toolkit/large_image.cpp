// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/large_image.h"

#include <cstdlib>
#include <sys/mman.h>

namespace toolkit {

namespace {

constexpr qsizetype HugePage = qsizetype(2) << 20;

}  // namespace

QImage newLargeImage(QSize size, QImage::Format format) {
#ifdef MADV_HUGEPAGE
    if (!size.isEmpty() && QImage::toPixelFormat(format).bitsPerPixel() == 32) {
        const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
        const qsizetype bytes = bytesPerLine * size.height();
        const qsizetype whole = (bytes + HugePage - 1) / HugePage * HugePage;
        void* memory = nullptr;
        if (bytes >= HugePage && posix_memalign(&memory, HugePage, whole) == 0) {
            // Only advice: where huge pages are not available the memory is used as it is.
            madvise(memory, whole, MADV_HUGEPAGE);
            return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine,
                          format, [](void* owned) { std::free(owned); }, memory);
        }
    }
#endif
    return QImage(size, format);
}

}  // namespace toolkit
