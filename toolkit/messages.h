// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The texts of the errors the toolkit raises, all in Arabic, in one place so that a box never
// shows a text the pupil cannot read.
namespace toolkit::messages {

// Why a file operation failed, from the system's error number: no such file or folder, a
// folder in the way, no permission, no space left, a bad name, too many files open; any
// other number gives a general read/write error with the number.
QString fileError(int errorNumber);

// A file of the program's own, or a file to be opened, is not a regular file.
QString notRegularFile();

// A number in a settings file could not be read.
QString invalidNumber();

// A picture could not be turned into the bytes of its file.
QString pictureNotEncoded();

// The printer could not be opened, or the printed job failed.
QString printingCouldNotStart();
QString printingFailed();

}  // namespace toolkit::messages
