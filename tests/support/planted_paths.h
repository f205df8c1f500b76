// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What may stand at the path of one of the program's own files, planted in a test's own
// temporary folder, and a description of a folder to tell afterwards whether anything in it
// was written, replaced, created or removed.
//
// Every target of a link lives in the same folder as the link ("target", "pipe", and
// "nowhere", which is never made): the tests run as root, and a link to anything outside
// would put that file at the mercy of a regression. A named pipe stands for every special
// file (devices and sockets are refused the same way).

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace planted {

enum class Kind {
    RegularFile,
    LinkToFile,       // a symbolic link to a regular file beside it
    LinkToPipe,       // a symbolic link to a named pipe beside it
    Pipe,             // a named pipe
    Folder,           // a folder, with a file in it
    DanglingLink,     // a symbolic link to a name that does not exist
    SparseOverLimit,  // a regular file larger than the program reads, sparse on the disk
};

inline const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::RegularFile: return "regular file";
        case Kind::LinkToFile: return "link to a file";
        case Kind::LinkToPipe: return "link to a pipe";
        case Kind::Pipe: return "pipe";
        case Kind::Folder: return "folder";
        case Kind::DanglingLink: return "dangling link";
        case Kind::SparseOverLimit: return "sparse file over the limit";
    }
    return "?";
}

inline constexpr Kind kAllKinds[] = {Kind::RegularFile, Kind::LinkToFile,   Kind::LinkToPipe,
                                     Kind::Pipe,        Kind::Folder,       Kind::DanglingLink,
                                     Kind::SparseOverLimit};

inline void writeBytes(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Plants a thing of the kind at folder/name. A regular file, and the file a link points
// at, hold `content`; the sparse file begins with it and is `sparseSize` bytes long.
inline void plant(Kind kind, const QString& folder, const QString& name, const QByteArray& content,
                  qint64 sparseSize) {
    const QDir dir(folder);
    const QString path = dir.filePath(name);
    const QByteArray local = QFile::encodeName(path);
    switch (kind) {
        case Kind::RegularFile:
            writeBytes(path, content);
            break;
        case Kind::LinkToFile:
            writeBytes(dir.filePath(QStringLiteral("target")), content);
            QCOMPARE(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("target"))), local), 0);
            break;
        case Kind::LinkToPipe:
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))), 0600), 0);
            QCOMPARE(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))), local), 0);
            break;
        case Kind::Pipe:
            QCOMPARE(::mkfifo(local, 0600), 0);
            break;
        case Kind::Folder:
            QVERIFY(dir.mkdir(name));
            writeBytes(QDir(path).filePath(QStringLiteral("inside")), content);
            break;
        case Kind::DanglingLink:
            QCOMPARE(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("nowhere"))), local), 0);
            break;
        case Kind::SparseOverLimit:
            writeBytes(path, content);
            QCOMPARE(::truncate(local, static_cast<off_t>(sparseSize)), 0);
            break;
    }
}

// One line for each entry of the folder and of the folders in it, looked at without
// following links, in name order: its name, type, inode, size, blocks, permissions and
// modification time, a link's target, and a digest of a file's bytes (up to a megabyte;
// a larger file's bytes are not read).
inline QStringList describe(const QString& folder, const QString& prefix = QString()) {
    QStringList lines;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot,
                                            QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        struct stat status {};
        if (::lstat(QFile::encodeName(path), &status) != 0) {
            lines << prefix + name + QStringLiteral(" (gone)");
            continue;
        }
        QString line = QStringLiteral("%1 mode %2 inode %3 size %4 blocks %5 mtime %6.%7")
                           .arg(prefix + name)
                           .arg(status.st_mode, 0, 8)
                           .arg(status.st_ino)
                           .arg(status.st_size)
                           .arg(status.st_blocks)
                           .arg(status.st_mtim.tv_sec)
                           .arg(status.st_mtim.tv_nsec);
        if (S_ISLNK(status.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(QFile::encodeName(path), target, sizeof target);
            line += QStringLiteral(" -> ") + QString::fromLocal8Bit(target, qMax<ssize_t>(length, 0));
        } else if (S_ISREG(status.st_mode) && status.st_size <= 1024 * 1024) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                line += QStringLiteral(" sha1 ") + QString::fromLatin1(
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
            }
        }
        lines << line;
        if (S_ISDIR(status.st_mode)) lines << describe(path, prefix + name + u'/');
    }
    return lines;
}

// The lines of a description that are not about the named entry.
inline QStringList without(const QStringList& lines, const QString& name) {
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.startsWith(name + u' ') && !line.startsWith(name + u'/')) kept << line;
    }
    return kept;
}

}  // namespace planted
