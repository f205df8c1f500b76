#pragma once

#include <QString>

namespace toolkit {
class ColorGrid;
}

namespace window {

// The settings file that keeps the colour grid's two choices from one run to the next:
// two lines, the foreground and the background grid index, each a decimal number ended by
// CR LF.
inline constexpr char ColorSettingsName[] = "colors.yyy";

// Reads the two indices and sets them on the grid in turn, each as soon as it is read, so
// that a bad second value leaves the first one set. An index outside the grid's 0..15 is
// brought to the nearest end as it is read. Raises ToolkitError ("Invalid numeric input" for
// a value that is not a whole number).
void readColorSettings(const QString& path, toolkit::ColorGrid& grid);

// Writes the grid's two indices; the file is replaced only once it is complete. Raises
// ToolkitError when it cannot be written.
void writeColorSettings(const QString& path, const toolkit::ColorGrid& grid);

}  // namespace window
