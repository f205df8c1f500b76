// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The loop of the fault-injection tests: a failure injected at the 1st, 2nd, 3rd, ... file
// operation in turn, until the operation under test completes without reaching the
// failure, with a tally of the failure points exercised, printed by printTally().

#include <QDir>
#include <QMap>
#include <QString>

#include "tests/support/error_texts.h"
#include <QStringList>
#include <QTest>
#include <functional>

#include "tests/support/file_faults.h"

namespace fault_points {

using Persistence = toolkit::FaultyFileAccess::Persistence;

struct Tally {
    int points = 0;   // failures injected
    int handled = 0;  // of which every check passed
    QMap<QString, int> byOperation;
};

inline Tally& tally() {
    static Tally t;
    return t;
}

inline const char* persistenceName(Persistence persistence) {
    return persistence == toolkit::FaultyFileAccess::Once ? "once" : "from then on";
}

// The text of the error a failure of the operation reports at the toolkit's level.
inline QString toolkitText(const QString& operation) {
    if (operation == QLatin1String("write") || operation == QLatin1String("flush")) {
        return error_texts::kDiskFull;
    }
    if (operation == QLatin1String("close") || operation == QLatin1String("read") ||
        operation == QLatin1String("seek")) {
        return error_texts::ioError(5);
    }
    return error_texts::kNoPermission;  // create, open, rename
}

// Calls trial(n) for n = 1, 2, ...: the trial calls faults.failAt(n, persistence) just
// before the operation under test, then checks what happened with QVERIFY/QCOMPARE. Ends
// after the first trial in which no failure was injected (the operation completed), or at
// the first failed check, naming the failure point in a warning.
inline void forEachFailurePoint(toolkit::FaultyFileAccess& faults, const char* what,
                                Persistence persistence, const std::function<void(int)>& trial) {
    for (int n = 1; n <= 100000; ++n) {
        trial(n);
        const bool injected = faults.injected();
        if (injected) {
            ++tally().points;
            ++tally().byOperation[faults.failedOperation()];
        }
        if (QTest::currentTestFailed()) {
            qWarning("%s, failing %s at operation %d: %s", what, persistenceName(persistence), n,
                     qPrintable(faults.log().join(u' ')));
            return;
        }
        if (!injected) return;
        ++tally().handled;
    }
    QFAIL("the operation never completed");
}

inline void printTally(const char* area) {
    QStringList parts;
    for (auto it = tally().byOperation.cbegin(); it != tally().byOperation.cend(); ++it) {
        parts.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    }
    qInfo("%s: failure points exercised: %d, found handled: %d (%s)", area, tally().points,
          tally().handled, qPrintable(parts.join(QStringLiteral(", "))));
}

// Every file in the folder, hidden ones too: a temporary file left behind shows here.
inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace fault_points
