// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the colour settings reader: the input is the content of "colors.yyy", read the way
// the window reads it at start (readColorSettings into the colour grid). It must raise
// nothing but the complaint about a value that is not a number, or the refusal of a file
// over the size limit (which leaves the grid as it was), leave both grid indices in 0..15
// whatever the file holds, and what the writer then writes must read back as the same two
// indices.

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/memory_files.h"
#include "toolkit/color_grid.h"
#include "toolkit/error.h"
#include "window/color_settings.h"

namespace {

const QString kPath = QStringLiteral("colors.yyy");

bool inGrid(int index) {
    return index >= 0 && index <= 15;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::MemoryFiles files;
    toolkit::ScopedFileAccess installed(files);
    files.files[kPath] = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // One grid for every run: making a widget each time would slow the fuzzer down.
    static toolkit::ColorGrid grid;
    static toolkit::ColorGrid again;
    grid.setForegroundIndex(11);
    grid.setBackgroundIndex(10);
    try {
        window::readColorSettings(kPath, grid);
    } catch (const toolkit::FileRefused& refused) {
        if (refused.reason() != toolkit::FileRefused::Reason::TooLarge ||
            static_cast<qint64>(size) <= window::ColorSettingsByteLimit ||
            grid.ForegroundIndex() != 11 || grid.BackgroundIndex() != 10) {
            std::abort();
        }
    } catch (const toolkit::ToolkitError& error) {
        if (error.text() != QStringLiteral("قيمة رقمية غير صالحة في الملف colors.yyy")) {
            std::abort();
        }
    }
    if (!inGrid(grid.ForegroundIndex()) || !inGrid(grid.BackgroundIndex())) std::abort();

    window::writeColorSettings(kPath, grid);
    again.setForegroundIndex(-1);
    again.setBackgroundIndex(-1);
    window::readColorSettings(kPath, again);
    if (again.ForegroundIndex() != grid.ForegroundIndex() ||
        again.BackgroundIndex() != grid.BackgroundIndex()) {
        std::abort();
    }
    return 0;
}
