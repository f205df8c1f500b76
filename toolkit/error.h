// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <stdexcept>

namespace toolkit {

// An error the toolkit raises (a file that cannot be read or written, a bad number in a
// text file). It ends the handler it arose in; the handler guard shows its text in the
// standard error box. The text is kept as UTF-8 so that file names in any script survive.
class ToolkitError : public std::runtime_error {
public:
    explicit ToolkitError(const QString& text) : std::runtime_error(text.toStdString()) {}

    QString text() const { return QString::fromUtf8(what()); }
};

// A file that the program neither reads nor writes: something other than a regular file
// stands at its path (for a file the user named, at the end of its links), or one of the
// program's own files is larger than the program reads. Its text says so in Arabic, naming
// the file.
class FileRefused : public ToolkitError {
public:
    enum class Reason { NotRegularFile, TooLarge };

    FileRefused(Reason reason, const QString& text) : ToolkitError(text), reason_(reason) {}

    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

}  // namespace toolkit
