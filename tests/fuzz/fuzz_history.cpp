// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the formula history reader: the input is the content of "func.yyy". Whatever it
// holds, the history loads (lines ended by CR, LF or CR LF, every other byte kept), and
// what the writer then writes reads back as the same items, each line ended by CR LF.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    QByteArray expected;
    QByteArray kept;
    for (const std::string& item : history.items()) {
        if (item.find_first_of("\r\n") != std::string::npos) std::abort();
        expected.append(item.data(), static_cast<qsizetype>(item.size())).append("\r\n");
        kept.append(item.data(), static_cast<qsizetype>(item.size()));
    }
    // Nothing but line ends is dropped, and nothing is reordered.
    if (kept != QByteArray(content).replace('\r', QByteArray()).replace('\n', QByteArray())) {
        std::abort();
    }

    history.save();
    if (files.files.value(path) != expected) std::abort();
    plotting::FormulaHistory again;
    again.load();
    if (again.items() != history.items()) std::abort();
    return 0;
}
