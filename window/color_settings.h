// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace toolkit {
class ColorGrid;
}

namespace window {

// The settings file that keeps the colour grid's two choices from one run to the next:
// two lines, the foreground and the background grid index, each a decimal number ended by
// CR LF.
inline constexpr char ColorSettingsName[] = "colors.yyy";
// The file holds two short lines; a larger one is not read.
inline constexpr qint64 ColorSettingsByteLimit = 4 * 1024;

// Reads the two indices and sets them on the grid in turn, each as soon as it is read, so
// that a bad second value leaves the first one set. An index outside the grid's 0..15 is
// brought to the nearest end as it is read. The file is one of the program's own
// (toolkit/file_access.h). Raises toolkit::FileRefused when something other than a regular
// file stands at the path or the file is larger than ColorSettingsByteLimit (nothing is
// read then), else ToolkitError: "قيمة رقمية غير صالحة في الملف colors.yyy" for a value
// that is not a whole number, or the file's error.
void readColorSettings(const QString& path, toolkit::ColorGrid& grid);

// Writes the grid's two indices; the file is replaced only once it is complete, and only
// when a regular file or nothing stands at the path. Raises toolkit::FileRefused, or
// ToolkitError when it cannot be written.
void writeColorSettings(const QString& path, const toolkit::ColorGrid& grid);

}  // namespace window
