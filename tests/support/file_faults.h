// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A file access for tests that makes one operation fail, counted from the first operation
// after failAt(): the Nth create, write, flush, close, rename, open, seek or read of any
// file, the program's own files included. Every other operation goes to the real files (or
// to another FileAccess given to it); looking at a path (pathKind) is passed on uncounted.
//
// The loop of a fault-injection test ("every N until the operation completes"):
//
//     toolkit::FaultyFileAccess faults;
//     toolkit::ScopedFileAccess installed(faults);
//     for (int n = 1;; ++n) {
//         faults.failAt(n, toolkit::FaultyFileAccess::Once);
//         ... run the operation, check what it reported and the files ...
//         if (!faults.injected()) break;   // the operation made fewer than n operations
//     }
//
// How each failure looks to the program:
//   create (SaveFile::open)        false, EACCES ("File access denied")
//   open (ReadFile::open)          false, EACCES ("File access denied")
//   write                          a short write: the first half of the bytes reach the
//                                  temporary file and their number is returned, ENOSPC
//                                  (with Once; with FromThenOn later writes return -1)
//   flush                          false, ENOSPC
//   close, rename                  the two steps of SaveFile::commit(): the temporary file
//                                  is discarded and commit() returns false, EIO / EACCES
//   seek                           false, EIO
//   read                           -1, EIO (nothing read, the position unchanged)

#include <QString>
#include <QStringList>

#include "toolkit/file_access.h"

namespace toolkit {

class FaultyFileAccess : public FileAccess {
public:
    enum Persistence {
        Once,        // the Nth operation fails, the following ones succeed
        FromThenOn,  // the Nth operation and every one after it fail
    };

    explicit FaultyFileAccess(FileAccess& real = qtFileAccess()) : real_(real) {}
    // One injector over another (not a copy).
    explicit FaultyFileAccess(FaultyFileAccess& real) : real_(real) {}
    FaultyFileAccess(const FaultyFileAccess&) = delete;
    FaultyFileAccess& operator=(const FaultyFileAccess&) = delete;

    // Counts operations from 0 again; the nth one from now fails (n >= 1; 0: none fails).
    void failAt(int n, Persistence persistence);
    // Lets every operation through and counts from 0 again.
    void reset() { failAt(0, Once); }
    // Lets every further operation through, keeping the count and the record of what
    // failed (for checks that go on to use the files through the program's code).
    void disarm() { failAt_ = 0; }

    // The operations made since failAt(), and whether the failure was injected.
    int operations() const { return count_; }
    bool injected() const { return failures_ > 0; }
    int failures() const { return failures_; }
    // Each operation made since failAt(), as "create", "write", "flush", ...; a failed one
    // marked "write!". For messages of failing tests.
    const QStringList& log() const { return log_; }
    // The operation that failed first ("create", "write", "rename", "read", ...), empty if
    // none.
    QString failedOperation() const { return failedFirst_; }

    std::unique_ptr<SaveFile> saveFile(const QString& path) override;
    std::unique_ptr<ReadFile> readFile(const QString& path) override;
    std::unique_ptr<SaveFile> saveOwnFile(const QString& path) override;
    std::unique_ptr<ReadFile> readOwnFile(const QString& path) override;
    PathKind pathKind(const QString& path) override { return real_.pathKind(path); }

    // For the files it makes: counts the operation and says whether it is to fail.
    bool fails(const char* operation);

private:
    FileAccess& real_;
    int failAt_ = 0;
    Persistence persistence_ = Once;
    int count_ = 0;
    int failures_ = 0;
    QStringList log_;
    QString failedFirst_;
};

}  // namespace toolkit
