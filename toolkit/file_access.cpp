#include "toolkit/file_access.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace toolkit {

namespace {

// The system error number behind a failed file operation. Qt keeps only the system's text
// for it, and errno cannot be read afterwards (making that text may overwrite it), so the
// number is found again from the text. 0 when the text is not a system error's.
int systemErrorBehind(const QFileDevice& file) {
    if (file.error() == QFileDevice::NoError) return 0;
    const QString text = file.errorString();
    for (int number = 1; number < 256; ++number) {
        if (text == QString::fromLocal8Bit(std::strerror(number))) return number;
    }
    return 0;
}

class QtSaveFile final : public SaveFile {
public:
    explicit QtSaveFile(const QString& path) : file_(path) {}

    bool open() override { return file_.open(QIODevice::WriteOnly); }
    qint64 write(const char* data, qint64 size) override { return file_.write(data, size); }
    bool flush() override { return file_.flush(); }
    bool commit() override { return file_.commit(); }
    void cancelWriting() override { file_.cancelWriting(); }
    bool isOpen() const override { return file_.isOpen(); }
    int systemError() const override { return systemErrorBehind(file_); }
    QString errorString() const override { return file_.errorString(); }

private:
    // Its destructor removes the temporary file unless it was committed.
    QSaveFile file_;
};

class QtReadFile final : public ReadFile {
public:
    explicit QtReadFile(const QString& path) : file_(path) {}

    bool open() override { return file_.open(QIODevice::ReadOnly); }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 position) override { return file_.seek(position); }
    qint64 read(char* data, qint64 maxSize) override {
        // A read that fails after some bytes returns them; the error is seen all the same.
        const bool clean = file_.error() == QFileDevice::NoError;
        const qint64 got = file_.read(data, maxSize);
        return got < 0 || (clean && file_.error() != QFileDevice::NoError) ? -1 : got;
    }
    int systemError() const override { return systemErrorBehind(file_); }
    QString errorString() const override { return file_.errorString(); }

private:
    QFile file_;
};

class QtFileAccess final : public FileAccess {
public:
    std::unique_ptr<SaveFile> saveFile(const QString& path) override {
        return std::make_unique<QtSaveFile>(path);
    }
    std::unique_ptr<ReadFile> readFile(const QString& path) override {
        return std::make_unique<QtReadFile>(path);
    }
};

FileAccess* installed = nullptr;

}  // namespace

FileAccess& qtFileAccess() {
    static QtFileAccess access;
    return access;
}

FileAccess& fileAccess() {
    return installed ? *installed : qtFileAccess();
}

ScopedFileAccess::ScopedFileAccess(FileAccess& access) : previous_(installed) {
    installed = &access;
}

ScopedFileAccess::~ScopedFileAccess() {
    installed = previous_;
}

}  // namespace toolkit
