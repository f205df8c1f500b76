// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the formula history reader: the input is the content of "func.yyy". Whatever it
// holds, the history loads (lines ended by CR, LF or CR LF, every other byte kept; lines too
// long for a formula kept aside), and what the writer then writes holds every line in its
// place, each ended by CR LF, and reads back as the same items.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "plotting/formula_history.h"
#include "tests/fuzz/memory_files.h"
#include "toolkit/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = QString::fromLatin1(plotting::FormulaHistory::kFileName);
    fuzzing::MemoryFiles files;
    toolkit::ScopedFileAccess installed(files);
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    files.files[path] = content;

    plotting::FormulaHistory history;
    history.load();
    // The file's lines as the reader splits them: the ones a formula fits in are the items,
    // and every line, the others too, comes back in the written file in its place.
    QByteArray expected;
    std::vector<std::string> formulas;
    std::size_t at = 0;
    while (at < size) {
        std::size_t end = at;
        while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
        const std::string line(reinterpret_cast<const char*>(data) + at, end - at);
        expected.append(line.data(), static_cast<qsizetype>(line.size())).append("\r\n");
        if (plotting::FormulaHistory::fitsFormula(line)) formulas.push_back(line);
        at = end + 1;
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n') ++at;
    }
    if (history.items() != formulas) std::abort();

    history.save();
    if (files.files.value(path) != expected) std::abort();
    plotting::FormulaHistory again;
    again.load();
    if (again.items() != history.items()) std::abort();
    return 0;
}
