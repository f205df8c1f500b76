// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>

namespace toolkit {

// A new 32-bit image of `size`, its pixels not yet set, as QImage(size, format) makes it. One
// of 2 MB or more (a window's surface) is put in memory that the system is asked to back
// with huge pages: filling it then costs the system a few page faults rather than one for
// every 4 KB page, which on a virtual machine is most of what making it costs.
QImage newLargeImage(QSize size, QImage::Format format);

}  // namespace toolkit
