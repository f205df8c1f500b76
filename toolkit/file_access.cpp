// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "toolkit/messages.h"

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

// What a path names at the end of its symbolic links, looked at without opening anything.
struct LinkEnd {
    QByteArray path;  // the name at the end of the links (the path itself without one)
    PathKind kind = PathKind::Missing;
    struct stat status {};  // when kind is RegularFile or NotRegularFile
    bool throughLink = false;
    int error = 0;  // why the end could not be found (ELOOP, EACCES, ...), else 0
};

// The folder part of a path, with its closing slash ("a/b/" of "a/b/c"; empty for "c").
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

// Follows the path's links to their end: each link's text, when relative, is taken from the
// link's own folder, as the system does. The folders on the way are left to the system.
LinkEnd followLinks(const QByteArray& path) {
    // The system gives up after 40 links too.
    constexpr int kMostLinks = 40;
    LinkEnd end;
    end.path = path;
    for (int links = 0;; ++links) {
        end.kind = lookAt(end.path, &end.status);
        if (end.kind == PathKind::Unknown) {
            end.error = errno;
            return end;
        }
        if (end.kind != PathKind::NotRegularFile || !S_ISLNK(end.status.st_mode)) return end;
        if (links == kMostLinks) {
            end.error = ELOOP;
            return end;
        }
        QByteArray text(qMax<qsizetype>(end.status.st_size, 255) + 1, '\0');
        ssize_t length = 0;
        for (;;) {
            length =
                ::readlink(end.path.constData(), text.data(), static_cast<size_t>(text.size()));
            if (length < 0 || length < text.size()) break;
            text.resize(text.size() * 2);  // the link changed meanwhile and grew
        }
        if (length < 0) {
            // Not a link any more: look again at what stands there now.
            if (errno == EINVAL || errno == ENOENT) continue;
            end.error = errno;
            end.kind = PathKind::Unknown;
            return end;
        }
        text.truncate(length);
        end.path = text.startsWith('/') ? text : folderOf(end.path) + text;
        end.throughLink = true;
    }
}

messages::NodeKind nodeKind(mode_t mode) {
    if (S_ISFIFO(mode)) return messages::NodeKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return messages::NodeKind::Device;
    if (S_ISSOCK(mode)) return messages::NodeKind::Socket;
    if (S_ISDIR(mode)) return messages::NodeKind::Folder;
    return messages::NodeKind::Other;
}

// A file replaced by a new one: written to a temporary file of its own beside it, synced,
// and renamed over it. Only a regular file is replaced, and a new file is made only where
// nothing stands: a pipe, a device, a socket or a folder is never opened, written or
// replaced.
//
// One of the program's own files is never reached through a link: a link standing at its
// name is refused like a pipe. A file the user names is reached through its links, and the
// file at their end is replaced (rename() replaces a name, never what a link at that name
// points at, so the temporary file is made beside the end and renamed over it).
class ReplacingSaveFile final : public SaveFile {
public:
    enum class Links { Refuse, Follow };

    ReplacingSaveFile(const QString& path, Links links)
        : path_(QFile::encodeName(path)), links_(links) {}
    ~ReplacingSaveFile() override { discard(); }
    ReplacingSaveFile(const ReplacingSaveFile&) = delete;
    ReplacingSaveFile& operator=(const ReplacingSaveFile&) = delete;

    bool open() override {
        if (fd_ >= 0) return true;
        LinkEnd end;
        if (links_ == Links::Follow) {
            end = followLinks(path_);
            if (end.error) return fail(end.error);
        } else {
            end.path = path_;
            end.kind = lookAt(path_, &end.status);
        }
        if (end.kind == PathKind::NotRegularFile) return refuse(end);
        target_ = end.path;
        if (links_ == Links::Follow && end.kind == PathKind::RegularFile &&
            ::faccessat(AT_FDCWD, target_.constData(), W_OK, AT_EACCESS) != 0) {
            // A file its owner made read-only is not replaced behind the owner's back.
            if (errno != EACCES) return fail(errno);
            error_ = 0;  // the program's own refusal, said in its own words
            text_ = messages::readOnlyFile();
            return false;
        }
        // O_EXCL creates a new file or fails: never an existing one, never through a link.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray temporary = temporaryName();
            const int fd = ::open(temporary.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_ = fd;
                temporary_ = temporary;
                if (end.kind == PathKind::RegularFile) keepOwnerAndPermissions(end.status);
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
        // Something else may have come to the name since open() looked: rename() would
        // replace a pipe or a device as readily as a file.
        LinkEnd now;
        now.path = target_;
        now.kind = lookAt(target_, &now.status);
        now.throughLink = target_ != path_;
        if (now.kind == PathKind::NotRegularFile) {
            refuse(now);
            discard();
            return false;
        }
        if (::rename(temporary_.constData(), target_.constData()) != 0) {
            return failAndDiscard(errno);
        }
        temporary_.clear();
        syncFolder();
        return true;
    }
    void cancelWriting() override {
        cancelled_ = true;
        discard();
    }
    bool isOpen() const override { return fd_ >= 0; }
    int systemError() const override { return error_; }
    QString errorString() const override { return text_; }
    bool refused() const override { return refused_; }

private:
    QByteArray temporaryName() const {
        static const char letters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QByteArray suffix(6, 'x');
        for (char& c : suffix) {
            c = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters) - 1)];
        }
        const qsizetype slash = target_.lastIndexOf('/');
        return target_.left(slash + 1) + '.' + target_.mid(slash + 1) + '.' + suffix;
    }
    // The new file keeps the permissions of the one it replaces, and its owner and group
    // where the system lets this process give them (as root it does). The owner goes
    // first: changing it clears the set-user-ID bits the permissions then put back.
    void keepOwnerAndPermissions(const struct stat& old) {
        if (links_ == Links::Follow) {
            [[maybe_unused]] const int ignored = ::fchown(fd_, old.st_uid, old.st_gid);
        }
        ::fchmod(fd_, old.st_mode & 07777);
    }
    // The rename is a change of the folder: on the disk with it, where the system allows.
    void syncFolder() const {
        const QByteArray folder = folderOf(target_);
        const int fd =
            ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }
    bool fail(int errorNumber) {
        error_ = errorNumber;
        text_ = systemErrorText(errorNumber);
        return false;
    }
    bool refuse(const LinkEnd& end) {
        error_ = 0;
        refused_ = true;
        text_ = links_ == Links::Follow
                    ? messages::notRegularTarget(nodeKind(end.status.st_mode), end.throughLink)
                    : notRegularText();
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
    Links links_;
    QByteArray target_;  // the name the new file takes: the path, or the end of its links
    QByteArray temporary_;
    int fd_ = -1;
    bool cancelled_ = false;
    bool refused_ = false;
    int error_ = 0;
    QString text_;
};

class QtFileAccess final : public FileAccess {
public:
    std::unique_ptr<SaveFile> saveFile(const QString& path) override {
        return std::make_unique<ReplacingSaveFile>(path, ReplacingSaveFile::Links::Follow);
    }
    std::unique_ptr<ReadFile> readFile(const QString& path) override {
        return std::make_unique<QtReadFile>(path);
    }
    std::unique_ptr<SaveFile> saveOwnFile(const QString& path) override {
        return std::make_unique<ReplacingSaveFile>(path, ReplacingSaveFile::Links::Refuse);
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
