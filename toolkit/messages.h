// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The texts of the errors the toolkit raises, all in Arabic, in one place so that a box never
// shows a text the pupil cannot read.
namespace toolkit::messages {

// Why a file operation failed, in words, from the system's error number: no such file or
// folder, a folder in the way, no permission, a read-only disk, no space left, the size
// limit a file may grow to, a bad name, too many files open, a fault of the disk, links
// that go round in a circle. Any other number gives a general read/write error that names
// the error by its code ("ENXIO"), never by a bare number.
QString fileError(int errorNumber);

// A file of the program's own, or a file to be opened, is not a regular file.
QString notRegularFile();

// What stands where a file the user named was to be written, when it is not a regular
// file: a pipe, a device, a socket or a folder (or something else that is not a file),
// named directly or reached through a symbolic link.
enum class NodeKind { Pipe, Device, Socket, Folder, Other };
QString notRegularTarget(NodeKind kind, bool throughLink);

// A file the user named that exists but may not be written (its permissions say so).
QString readOnlyFile();

// The error of a file the user named: it could not be written, and why. `path` is shown as
// the user gave it, with any character that would act unseen written as its code.
QString fileNotWritten(const QString& path, const QString& why);
// It was not written because it is not a regular file: `why` says what it is.
QString fileRefused(const QString& path, const QString& why);

// A number in a settings file could not be read.
QString invalidNumber();

// A picture could not be turned into the bytes of its file.
QString pictureNotEncoded();

// The printer could not be opened, or the printed job failed.
QString printingCouldNotStart();
QString printingFailed();

}  // namespace toolkit::messages
