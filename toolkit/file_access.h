// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The seam between the program and the files it writes and reads.
//
// Every file the program writes (the history "func.yyy", the colour settings "colors.yyy",
// saved pictures) and every file it reads (the same two, opened pictures) goes through
// fileAccess(), never through QFile or QSaveFile directly. The program's own code uses it
// through TextWriter, readWholeFile(), readOwnFile() and loadPicture(); it does not call it
// itself.
//
// Writing replaces a file safely: SaveFile writes to a temporary file beside the target
// and commit() renames it over the target only when everything has been written.
//
// Only a regular file is ever replaced, and a new file is made only where nothing stands.
// A file the user names (saveFile: a picture, an export, a lesson, a table) may be
// reached through symbolic links, as editors do: the chain is followed to its end, and it
// is the file there that is replaced, written beside it and renamed over it, while the
// links stay. A link that leads nowhere makes the file it names. A pipe, a device, a
// socket or a folder, named directly or through links, is refused without being opened
// (a pipe opened for writing would wait for a reader). The temporary file takes the old
// file's place by rename(), so a file with other hard links gets a new inode of its own
// and the other names keep the old content.
//
// The program's own files (the history and the colour settings, which it reads and writes
// in the current folder without being asked) are opened more strictly: never through a
// symbolic link at all (saveOwnFile, readOwnFile), so that a link planted under one of
// those names is neither read nor written nor replaced. The files the user names to be
// read (pictures, lessons) follow links as any desktop program does.
//
// The rules every writer follows (TextWriter does):
//   - check every write() (a short count is a failure: Qt 6.4's QSaveFile commits a file
//     whose last write came up short) and the flush();
//   - on any failure call cancelWriting() and destroy the SaveFile (the temporary file is
//     removed then at the latest), and report the error;
//   - only when all of that succeeded, commit().
// A failed commit() leaves the target as it was and removes the temporary file.
//
// Tests replace the real file system with ScopedFileAccess, e.g. with the fault injector
// of tests/support/file_faults.h that makes the Nth operation fail:
//
//     toolkit::FaultyFileAccess faults;                 // passes everything to the real files
//     toolkit::ScopedFileAccess installed(faults);      // until the end of the scope
//     faults.failAt(3, toolkit::FaultyFileAccess::Once);
//     ... savePicture(picture, path) raises ToolkitError ...
//
// Not thread-safe: the program reads and writes files on its GUI thread only.

#include <QString>
#include <QtGlobal>
#include <memory>

namespace toolkit {

// A file being written in place of another (QSaveFile's model).
class SaveFile {
public:
    virtual ~SaveFile() = default;

    // Creates the temporary file beside the target.
    virtual bool open() = 0;
    // The number of bytes written; fewer than size (or -1) is a failure.
    virtual qint64 write(const char* data, qint64 size) = 0;
    // Hands buffered bytes to the system.
    virtual bool flush() = 0;
    // Closes the temporary file and renames it over the target. False on failure; the
    // target is then as it was.
    virtual bool commit() = 0;
    // Gives up: commit() will not replace the target. The temporary file is removed at the
    // latest when this object is destroyed.
    virtual void cancelWriting() = 0;
    virtual bool isOpen() const = 0;

    // What went wrong last: the system's error number (errno) when known, else 0, and a
    // text for the user when the number is unknown.
    virtual int systemError() const = 0;
    virtual QString errorString() const = 0;
    // Whether open() or commit() refused the file because something other than a regular
    // file stands at its name (errorString() then says what it is), rather than failing.
    virtual bool refused() const { return false; }
};

// A file opened for reading: a random-access sequence of bytes.
class ReadFile {
public:
    virtual ~ReadFile() = default;

    virtual bool open() = 0;
    virtual qint64 size() const = 0;
    virtual bool seek(qint64 position) = 0;
    // The number of bytes read, 0 at the end of the file, -1 on failure.
    virtual qint64 read(char* data, qint64 maxSize) = 0;

    virtual int systemError() const = 0;
    virtual QString errorString() const = 0;
};

// What stands at a path, the path itself looked at: a symbolic link is a link, whatever it
// points at, and whether it points anywhere.
enum class PathKind {
    Missing,         // nothing of that name (or its folder is missing)
    RegularFile,
    NotRegularFile,  // a symbolic link, a folder, a pipe, a device, a socket
    Unknown,         // the system would not say (a folder that may not be searched, ...);
                     // opening the file reports why
};

// Where files come from. Creating the objects touches no file; open() does.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    // A file the user named. Its SaveFile::open() refuses (refused()) when a pipe, device,
    // socket or folder stands at the end of the path's links, and fails for an existing file
    // it may not write; commit() refuses when something other than a regular file has
    // come to the end of the links meanwhile. The new file keeps the old one's permissions.
    virtual std::unique_ptr<SaveFile> saveFile(const QString& path) = 0;
    virtual std::unique_ptr<ReadFile> readFile(const QString& path) = 0;

    // A file of the program's own. Its SaveFile::open() fails when something other than a
    // regular file stands at the path, and commit() fails when something other than a
    // regular file has come there meanwhile; its ReadFile::open() opens a regular file
    // only, never through a link. Either leaves whatever stands there as it is.
    virtual std::unique_ptr<SaveFile> saveOwnFile(const QString& path) = 0;
    virtual std::unique_ptr<ReadFile> readOwnFile(const QString& path) = 0;
    // Looks at the path without opening anything.
    virtual PathKind pathKind(const QString& path) = 0;
};

// The real files: the system's own calls for every file written (QSaveFile would follow a
// link and replace whatever it points at, a device included) and for the program's own files
// read; QFile for the files the user names to be read.
FileAccess& qtFileAccess();

// The file access in use: qtFileAccess() unless a test has installed another.
FileAccess& fileAccess();

// Installs another file access for the lifetime of this object, then restores the one
// that was in use before. Scopes must nest.
class ScopedFileAccess {
public:
    explicit ScopedFileAccess(FileAccess& access);
    ~ScopedFileAccess();
    ScopedFileAccess(const ScopedFileAccess&) = delete;
    ScopedFileAccess& operator=(const ScopedFileAccess&) = delete;

private:
    FileAccess* previous_;
};

}  // namespace toolkit
