#include "window/color_settings.h"

#include <algorithm>

#include "toolkit/color_grid.h"
#include "toolkit/text_file.h"

namespace window {

namespace {

constexpr int kLastGridIndex = 15;

int readIndex(toolkit::TextReader& reader) {
    const int value = reader.readInteger();
    reader.skipLine();
    return std::clamp(value, 0, kLastGridIndex);
}

}  // namespace

void readColorSettings(const QString& path, toolkit::ColorGrid& grid) {
    toolkit::TextReader reader(path);
    grid.setForegroundIndex(readIndex(reader));
    grid.setBackgroundIndex(readIndex(reader));
}

void writeColorSettings(const QString& path, const toolkit::ColorGrid& grid) {
    toolkit::TextWriter writer(path);
    writer.writeInteger(grid.ForegroundIndex());
    writer.writeLineEnd();
    writer.writeInteger(grid.BackgroundIndex());
    writer.writeLineEnd();
    writer.close();
}

}  // namespace window
