// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/color_settings.h"

#include <QFileInfo>
#include <algorithm>

#include "toolkit/color_grid.h"
#include "toolkit/error.h"
#include "toolkit/text_file.h"

namespace window {

namespace {

// Carries the colour grid's two marks to and from a text file, foreground first in both
// directions, since only their order tells the two lines apart.
constexpr int kLastGridIndex = 15;

// Skipping the rest of the line puts the next call at the second number; 20 comes back as 15, -3
// as 0.
int readIndex(toolkit::TextReader& reader) {
    const int value = reader.readInteger();
    reader.skipLine();
    return std::clamp(value, 0, kLastGridIndex);
}

}  // namespace

void readColorSettings(const QString& path, toolkit::ColorGrid& grid) {
    // Read outside the try, so a refused or unreadable file reaches the caller with its own error,
    // not reworded as a bad number.
    toolkit::TextReader reader(toolkit::readOwnFile(path, ColorSettingsByteLimit));
    try {
        grid.setForegroundIndex(readIndex(reader));
        grid.setBackgroundIndex(readIndex(reader));
    } catch (const toolkit::ToolkitError&) {
        // The reader's only complaint is a value that is not a whole number.
        throw toolkit::ToolkitError(QStringLiteral("قيمة رقمية غير صالحة في الملف %1")
                                        .arg(QFileInfo(path).fileName()));
    }
}

void writeColorSettings(const QString& path, const toolkit::ColorGrid& grid) {
    toolkit::TextWriter writer(path, toolkit::TextWriter::Target::OwnFile);
    writer.writeInteger(grid.ForegroundIndex());
    writer.writeLineEnd();
    writer.writeInteger(grid.BackgroundIndex());
    writer.writeLineEnd();
    writer.close();
}

}  // namespace window
