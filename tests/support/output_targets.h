// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What may stand where the user asks a file to be written: a pipe, a device node, a
// socket, a folder, links to each, a link to a regular file, a link that leads nowhere, a
// missing folder. Each is made inside the test's own temporary folder (the device node
// with mknod, which needs root; its row is skipped otherwise), and every link points inside
// that folder. The same table serves the toolkit's writer, the command line and the
// window's save commands.
//
//     QTest::addColumn<output_targets::Kind>("kind");
//     output_targets::addRows();
//     ...
//     QFETCH(output_targets::Kind, kind);
//     const output_targets::Made made = output_targets::make(kind, dir.path(), "out.svg");
//     if (!made.skipped.isEmpty()) QSKIP(qPrintable(made.skipped));
//     const QStringList before = output_targets::snapshot(dir.path());
//     ... write made.path ...
//     if (output_targets::refused(kind)) QCOMPARE(output_targets::snapshot(dir.path()), before);

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "tests/support/error_texts.h"

namespace output_targets {

enum class Kind {
    Pipe,
    Device,
    Socket,
    Folder,
    LinkToPipe,
    LinkToDevice,
    LinksToDevice,  // a link to a link to a device
    LinkToFolder,
    LinkToFile,     // written through: the link stays, the file it points at is replaced
    DanglingLink,   // a link to a file not there yet: the file is made, the link stays
    MissingFolder,  // the name is in a folder that does not exist
};

// Whether the writer must refuse the target and leave it exactly as it is.
inline bool refused(Kind kind) {
    return kind != Kind::LinkToFile && kind != Kind::DanglingLink && kind != Kind::MissingFolder;
}

// What the refusal says stands there.
inline QString whatStandsThere(Kind kind) {
    using namespace error_texts;
    switch (kind) {
        case Kind::Pipe:
            return kIsPipe;
        case Kind::Device:
            return kIsDevice;
        case Kind::Socket:
            return kIsSocket;
        case Kind::Folder:
            return kIsFolder;
        case Kind::LinkToPipe:
            return kLinkToPipe;
        case Kind::LinkToDevice:
        case Kind::LinksToDevice:
            return kLinkToDevice;
        case Kind::LinkToFolder:
            return kLinkToFolder;
        default:
            return QString();
    }
}

inline void addRows() {
    QTest::newRow("pipe") << Kind::Pipe;
    QTest::newRow("device node") << Kind::Device;
    QTest::newRow("socket") << Kind::Socket;
    QTest::newRow("folder") << Kind::Folder;
    QTest::newRow("link to a pipe") << Kind::LinkToPipe;
    QTest::newRow("link to a device node") << Kind::LinkToDevice;
    QTest::newRow("link to a link to a device node") << Kind::LinksToDevice;
    QTest::newRow("link to a folder") << Kind::LinkToFolder;
    QTest::newRow("link to a regular file") << Kind::LinkToFile;
    QTest::newRow("link to a missing file") << Kind::DanglingLink;
    QTest::newRow("missing folder") << Kind::MissingFolder;
}

// The content of the regular file a link points at before it is written through.
inline const QByteArray kOldContent("the old content\n");

// The names the links point at, beside the name written.
inline const QString kLinkedFile = QStringLiteral("linked-file");
inline const QString kMissingFile = QStringLiteral("made-by-writing");

struct Made {
    QString path;     // the name to write
    QString skipped;  // why the row cannot be made here (mknod refused), else empty
};

namespace detail {

inline QByteArray encoded(const QString& folder, const QString& name) {
    return QFile::encodeName(folder + u'/' + name);
}

inline bool makeNode(const QString& folder, const QString& name, Kind kind, QString& why) {
    const QByteArray path = encoded(folder, name);
    switch (kind) {
        case Kind::Pipe:
            if (::mkfifo(path.constData(), 0644) == 0) return true;
            break;
        case Kind::Device:
            // The numbers of the null device: nothing is lost if something writes to it.
            if (::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) return true;
            why = QStringLiteral("mknod of a character device failed (%1): root is needed")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        case Kind::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
                why = QStringLiteral("the temporary folder's path is too long for a socket");
                return false;
            }
            std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool bound =
                fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0) ::close(fd);  // the socket file stays
            if (bound) return true;
            break;
        }
        case Kind::Folder:
            if (QDir(folder).mkdir(name)) return true;
            break;
        default:
            break;
    }
    if (why.isEmpty()) {
        why = QStringLiteral("could not make the node: %1")
                  .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return false;
}

inline bool link(const QString& folder, const QString& pointsAt, const QString& name) {
    return ::symlink(QFile::encodeName(pointsAt).constData(), encoded(folder, name).constData()) ==
           0;
}

}  // namespace detail

// Makes what the row names at `name` inside `folder` (links point by relative names, so
// nothing leads outside the folder).
inline Made make(Kind kind, const QString& folder, const QString& name) {
    Made made{folder + u'/' + name, QString()};
    QString why;
    const QString node = QStringLiteral("node-") + name;
    auto fail = [&](const QString& reason) {
        made.skipped = reason.isEmpty() ? QStringLiteral("could not make the row") : reason;
        return made;
    };
    switch (kind) {
        case Kind::Pipe:
        case Kind::Device:
        case Kind::Socket:
        case Kind::Folder:
            if (!detail::makeNode(folder, name, kind, why)) return fail(why);
            return made;
        case Kind::LinkToPipe:
        case Kind::LinkToDevice:
        case Kind::LinkToFolder: {
            const Kind target = kind == Kind::LinkToPipe     ? Kind::Pipe
                                : kind == Kind::LinkToDevice ? Kind::Device
                                                             : Kind::Folder;
            if (!detail::makeNode(folder, node, target, why)) return fail(why);
            if (!detail::link(folder, node, name)) return fail(QString());
            return made;
        }
        case Kind::LinksToDevice:
            if (!detail::makeNode(folder, node, Kind::Device, why)) return fail(why);
            if (!detail::link(folder, node, QStringLiteral("middle-link"))) return fail(QString());
            if (!detail::link(folder, QStringLiteral("middle-link"), name)) return fail(QString());
            return made;
        case Kind::LinkToFile: {
            QFile file(folder + u'/' + kLinkedFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(kOldContent) != kOldContent.size()) {
                return fail(QString());
            }
            file.close();
            if (!detail::link(folder, kLinkedFile, name)) return fail(QString());
            return made;
        }
        case Kind::DanglingLink:
            if (!detail::link(folder, kMissingFile, name)) return fail(QString());
            return made;
        case Kind::MissingFolder:
            made.path = folder + QStringLiteral("/absent/") + name;
            return made;
    }
    return fail(QString());
}

// Every entry of the folder, hidden ones too, as it stands: its name, its type, a device's
// numbers, a link's text, a regular file's size and content. A node replaced by a file, a
// link replaced or redirected, or a temporary file left behind all change it.
inline QStringList snapshot(const QString& folder) {
    QStringList entries;
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QByteArray path = detail::encoded(folder, name);
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0) {
            entries << name + QStringLiteral(": gone");
            continue;
        }
        QString entry = name + QStringLiteral(": ");
        if (S_ISFIFO(status.st_mode)) {
            entry += QStringLiteral("pipe");
        } else if (S_ISCHR(status.st_mode)) {
            entry += QStringLiteral("character device %1,%2")
                         .arg(major(status.st_rdev))
                         .arg(minor(status.st_rdev));
        } else if (S_ISSOCK(status.st_mode)) {
            entry += QStringLiteral("socket");
        } else if (S_ISDIR(status.st_mode)) {
            const QDir inside(QFile::decodeName(path));
            entry += QStringLiteral("folder of %1 entries")
                         .arg(inside
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot)
                                  .size());
        } else if (S_ISLNK(status.st_mode)) {
            char text[4096];
            const ssize_t length = ::readlink(path.constData(), text, sizeof text);
            const qsizetype size = length < 0 ? 0 : static_cast<qsizetype>(length);
            entry += QStringLiteral("link to ") + QFile::decodeName(QByteArray(text, size));
        } else if (S_ISREG(status.st_mode)) {
            QFile file(QFile::decodeName(path));
            entry += QStringLiteral("file of %1 bytes").arg(status.st_size);
            if (file.open(QIODevice::ReadOnly)) {
                entry += u' ' + QString::fromLatin1(file.readAll().toHex().left(64));
            }
        } else {
            entry += QStringLiteral("other");
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}

// The folder after a write through a link (LinkToFile, DanglingLink): the same entries,
// the file at the link's end now a regular file holding `content`, nothing else added.
inline QStringList writtenThrough(QStringList before, const QString& file,
                                  const QByteArray& content) {
    const QString entry = file + QStringLiteral(": file of %1 bytes ").arg(content.size()) +
                          QString::fromLatin1(content.toHex().left(64));
    bool replaced = false;
    for (QString& line : before) {
        if (line.startsWith(file + QStringLiteral(": "))) {
            line = entry;
            replaced = true;
        }
    }
    if (!replaced) before << entry;
    before.sort();
    return before;
}

}  // namespace output_targets

Q_DECLARE_METATYPE(output_targets::Kind)
