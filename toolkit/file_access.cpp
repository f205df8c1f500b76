// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/file_access.h"
#include "toolkit/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The text of a failed operation in the program's language: Qt's own text is English.
QString arabicErrorText(const QFileDevice& file) {
    const int errorNumber = systemErrorBehind(file);
    return messages::fileError(errorNumber ? errorNumber : EIO);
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
    QString errorString() const override { return arabicErrorText(file_); }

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
    QString errorString() const override { return arabicErrorText(file_); }

private:
    QFile file_;
};

QString systemErrorText(int errorNumber) {
    return messages::fileError(errorNumber);
}

QString notRegularText() {
    return messages::notRegularFile();
}

// lstat() of the path: the link itself, not what it points at.
PathKind lookAt(const QByteArray& path, struct stat* status = nullptr) {
    struct stat own {};
    if (::lstat(path.constData(), &own) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unknown;
    }
    if (status) *status = own;
    return S_ISREG(own.st_mode) ? PathKind::RegularFile : PathKind::NotRegularFile;
}

// A file of the program's own, read through a descriptor that can only be a regular file's.
class OwnReadFile final : public ReadFile {
public:
    explicit OwnReadFile(const QString& path) : path_(QFile::encodeName(path)) {}
    ~OwnReadFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnReadFile(const OwnReadFile&) = delete;
    OwnReadFile& operator=(const OwnReadFile&) = delete;

    bool open() override {
        if (fd_ >= 0) return true;
        // Looked at first, so that a pipe or a device is not even opened in the usual case.
        switch (lookAt(path_)) {
            case PathKind::Missing:
            case PathKind::Unknown:
                break;  // open() says why
            case PathKind::NotRegularFile:
                return refuse();
            case PathKind::RegularFile:
                break;
        }
        // Something may take the file's place after the look: O_NOFOLLOW refuses a link,
        // O_NONBLOCK keeps a pipe from blocking, and fstat() tells what was opened.
        const int fd = ::open(path_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return fail(errno);
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            const int error = errno;
            ::close(fd);
            return fail(error);
        }
        if (!S_ISREG(status.st_mode)) {
            ::close(fd);
            return refuse();
        }
        fd_ = fd;
        return true;
    }
    qint64 size() const override {
        struct stat status {};
        if (fd_ < 0 || ::fstat(fd_, &status) != 0) return 0;
        return status.st_size;
    }
    bool seek(qint64 position) override {
        if (fd_ < 0) return fail(EBADF);
        if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return fail(errno);
        return true;
    }
    qint64 read(char* data, qint64 maxSize) override {
        if (fd_ < 0) {
            fail(EBADF);
            return -1;
        }
        for (;;) {
            const ssize_t got = ::read(fd_, data, static_cast<size_t>(maxSize));
            if (got >= 0) return got;
            if (errno != EINTR) {
                fail(errno);
                return -1;
            }
        }
    }
    int systemError() const override { return error_; }
    QString errorString() const override { return text_; }

private:
    bool fail(int errorNumber) {
        error_ = errorNumber;
        text_ = systemErrorText(errorNumber);
        return false;
    }
    bool refuse() {
        error_ = 0;
        text_ = notRegularText();
        return false;
    }

    QByteArray path_;
    int fd_ = -1;
    int error_ = 0;
    QString text_;
};

// A file of the program's own, replaced by a new one: written to a temporary file of its own
// beside it, synced, and renamed over it, never through a link. rename() replaces the
// name itself: a link standing there would be replaced, not what it points at, and
// commit() refuses even that.
class OwnSaveFile final : public SaveFile {
public:
    explicit OwnSaveFile(const QString& path) : path_(QFile::encodeName(path)) {
        const QFileInfo info(path);
        folder_ = QFile::encodeName(info.path());
        name_ = QFile::encodeName(info.fileName());
    }
    ~OwnSaveFile() override { discard(); }
    OwnSaveFile(const OwnSaveFile&) = delete;
    OwnSaveFile& operator=(const OwnSaveFile&) = delete;

    bool open() override {
        if (fd_ >= 0) return true;
        struct stat old {};
        const PathKind kind = lookAt(path_, &old);
        if (kind == PathKind::NotRegularFile) return refuse();
        // O_EXCL creates a new file or fails: never an existing one, never through a link.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray temporary = temporaryName();
            const int fd = ::open(temporary.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_ = fd;
                temporary_ = temporary;
                // The new file keeps the permissions of the one it replaces.
                if (kind == PathKind::RegularFile) ::fchmod(fd_, old.st_mode & 07777);
                return true;
            }
            if (errno != EEXIST) return fail(errno);
        }
        return fail(EEXIST);
    }
    qint64 write(const char* data, qint64 size) override {
        if (fd_ < 0 || cancelled_) {
            fail(EBADF);
            return -1;
        }
        qint64 done = 0;
        while (done < size) {
            const ssize_t put = ::write(fd_, data + done, static_cast<size_t>(size - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                fail(put < 0 ? errno : EIO);
                return done > 0 ? done : -1;
            }
            done += put;
        }
        return done;
    }
    // Nothing is held back in this process: every write() went to the system.
    bool flush() override { return fd_ >= 0 && !cancelled_; }
    bool commit() override {
        if (fd_ < 0 || cancelled_) {
            discard();
            return false;
        }
        // On the disk before it takes the old file's name, so that a crash leaves the old
        // file or the complete new one.
        if (::fsync(fd_) != 0) return failAndDiscard(errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return failAndDiscard(errno);
        if (lookAt(path_) == PathKind::NotRegularFile) {
            refuse();
            discard();
            return false;
        }
        if (::rename(temporary_.constData(), path_.constData()) != 0) return failAndDiscard(errno);
        temporary_.clear();
        return true;
    }
    void cancelWriting() override {
        cancelled_ = true;
        discard();
    }
    bool isOpen() const override { return fd_ >= 0; }
    int systemError() const override { return error_; }
    QString errorString() const override { return text_; }

private:
    QByteArray temporaryName() const {
        static const char letters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QByteArray suffix(6, 'x');
        for (char& c : suffix) {
            c = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters) - 1)];
        }
        return folder_ + "/." + name_ + "." + suffix;
    }
    bool fail(int errorNumber) {
        error_ = errorNumber;
        text_ = systemErrorText(errorNumber);
        return false;
    }
    bool refuse() {
        error_ = 0;
        text_ = notRegularText();
        return false;
    }
    bool failAndDiscard(int errorNumber) {
        fail(errorNumber);
        discard();
        return false;
    }
    // Closes and removes the temporary file, if there is one.
    void discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
        temporary_.clear();
    }

    QByteArray path_;
    QByteArray folder_;
    QByteArray name_;
    QByteArray temporary_;
    int fd_ = -1;
    bool cancelled_ = false;
    int error_ = 0;
    QString text_;
};

class QtFileAccess final : public FileAccess {
public:
    std::unique_ptr<SaveFile> saveFile(const QString& path) override {
        return std::make_unique<QtSaveFile>(path);
    }
    std::unique_ptr<ReadFile> readFile(const QString& path) override {
        return std::make_unique<QtReadFile>(path);
    }
    std::unique_ptr<SaveFile> saveOwnFile(const QString& path) override {
        return std::make_unique<OwnSaveFile>(path);
    }
    std::unique_ptr<ReadFile> readOwnFile(const QString& path) override {
        return std::make_unique<OwnReadFile>(path);
    }
    PathKind pathKind(const QString& path) override { return lookAt(QFile::encodeName(path)); }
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
