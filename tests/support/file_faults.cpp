// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/file_faults.h"

#include <cerrno>

namespace toolkit {

namespace {

// Wraps the real save and read files so that a chosen operation fails on demand. Each wrapper asks
// the FaultyFileAccess that made it, through fails(), before a step that can fail, then either
// passes the call on or records an errno value and reports failure. Since all wrappers from one
// FaultyFileAccess share its counter and log, operations are numbered across files in the order
// they happen, and that object must outlive its wrappers.
class FaultySaveFile final : public SaveFile {
public:
    FaultySaveFile(FaultyFileAccess& faults, std::unique_ptr<SaveFile> real)
        : faults_(faults), real_(std::move(real)) {}

    bool open() override {
        if (faults_.fails("create")) return injected(EACCES);
        return real_->open();
    }
    // The first injected failure is a short write: of 100 bytes, 50 reach the real file and 50 is
    // returned, though the error is already set. Later injected failures on this file write
    // nothing and return -1.
    qint64 write(const char* data, qint64 size) override {
        if (faults_.fails("write")) {
            injected(ENOSPC);
            if (shortWritten_) return -1;
            // The disk filled up in the middle of the write.
            shortWritten_ = true;
            const qint64 got = real_->write(data, size / 2);
            return got < 0 ? -1 : got;
        }
        return real_->write(data, size);
    }
    bool flush() override {
        if (faults_.fails("flush")) return injected(ENOSPC);
        return real_->flush();
    }
    bool commit() override {
        // commit() closes the temporary file, then renames it; either step may fail, and
        // then the temporary file is removed and the target left alone.
        for (const auto& [step, error] : {std::pair{"close", EIO}, std::pair{"rename", EACCES}}) {
            // A commit without failures counts as two operations, "close" and then "rename"; a
            // failure at "close" returns before "rename" is counted.
            if (faults_.fails(step)) {
                real_->cancelWriting();
                real_->commit();
                return injected(error);
            }
        }
        return real_->commit();
    }
    void cancelWriting() override { real_->cancelWriting(); }
    bool isOpen() const override { return real_->isOpen(); }
    int systemError() const override { return error_ ? error_ : real_->systemError(); }
    QString errorString() const override {
        return error_ ? QStringLiteral("Injected failure %1").arg(error_) : real_->errorString();
    }
    // An injected error hides a refusal by the real file, so the two are not reported together.
    bool refused() const override { return !error_ && real_->refused(); }

private:
    bool injected(int error) {
        error_ = error;
        return false;
    }

    FaultyFileAccess& faults_;
    std::unique_ptr<SaveFile> real_;
    // Once set, it is never cleared: it keeps overriding the real file's error, even if later
    // calls succeed.
    int error_ = 0;
    bool shortWritten_ = false;
};

class FaultyReadFile final : public ReadFile {
public:
    FaultyReadFile(FaultyFileAccess& faults, std::unique_ptr<ReadFile> real)
        : faults_(faults), real_(std::move(real)) {}

    bool open() override {
        if (faults_.fails("open")) return injected(EACCES);
        return real_->open();
    }
    qint64 size() const override { return real_->size(); }
    bool seek(qint64 position) override {
        if (faults_.fails("seek")) return injected(EIO);
        return real_->seek(position);
    }
    qint64 read(char* data, qint64 maxSize) override {
        if (faults_.fails("read")) {
            injected(EIO);
            return -1;
        }
        return real_->read(data, maxSize);
    }
    int systemError() const override { return error_ ? error_ : real_->systemError(); }
    QString errorString() const override {
        return error_ ? QStringLiteral("Injected failure %1").arg(error_) : real_->errorString();
    }

private:
    bool injected(int error) {
        error_ = error;
        return false;
    }

    FaultyFileAccess& faults_;
    std::unique_ptr<ReadFile> real_;
    int error_ = 0;
};

}  // namespace

// Counting restarts here, so n is relative to this call. Files already handed out keep their
// recorded errors.
void FaultyFileAccess::failAt(int n, Persistence persistence) {
    failAt_ = n;
    persistence_ = persistence;
    count_ = 0;
    failures_ = 0;
    log_.clear();
    failedFirst_.clear();
}

// Counts from 1 and logs each operation, a failing one with "!". With failAt_ at 3, operations 1
// and 2 pass and the third fails; under FromThenOn the fourth and later fail too. With failAt_ at
// 0 nothing fails, but the log still fills.
bool FaultyFileAccess::fails(const char* operation) {
    ++count_;
    const bool failing =
        failAt_ > 0 && (count_ == failAt_ || (persistence_ == FromThenOn && count_ > failAt_));
    log_.append(QLatin1String(operation) + (failing ? QStringLiteral("!") : QString()));
    if (failing) {
        if (failures_ == 0) failedFirst_ = QLatin1String(operation);
        ++failures_;
    }
    return failing;
}

std::unique_ptr<SaveFile> FaultyFileAccess::saveFile(const QString& path) {
    return std::make_unique<FaultySaveFile>(*this, real_.saveFile(path));
}

std::unique_ptr<ReadFile> FaultyFileAccess::readFile(const QString& path) {
    return std::make_unique<FaultyReadFile>(*this, real_.readFile(path));
}

// Differs from saveFile() only in the real file it wraps; its operations advance the same count.
std::unique_ptr<SaveFile> FaultyFileAccess::saveOwnFile(const QString& path) {
    return std::make_unique<FaultySaveFile>(*this, real_.saveOwnFile(path));
}

std::unique_ptr<ReadFile> FaultyFileAccess::readOwnFile(const QString& path) {
    return std::make_unique<FaultyReadFile>(*this, real_.readOwnFile(path));
}

}  // namespace toolkit
