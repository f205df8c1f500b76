// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string_view>

#include "toolkit/file_access.h"

namespace toolkit {

// The text of the error raised for a failed file operation, from the system's error number
// (messages::fileError).
QString fileErrorText(int errorNumber);

// The whole content of a file, read through fileAccess(). Raises ToolkitError with
// fileErrorText() of the system's error when the file cannot be opened or a read fails
// (a folder in the way said as such).
QByteArray readWholeFile(const QString& path);

// What stands at the path, through fileAccess(): the path itself looked at, a link being a
// link.
PathKind pathKind(const QString& path);

// The whole content of one of the program's own files (toolkit/file_access.h), which is
// never read through a link and never anything but a regular file, and of which no more
// than byteLimit + 1 bytes are ever read. Raises FileRefused (toolkit/error.h) when
// something other than a regular file stands at the path, or when the file holds more than
// byteLimit bytes; otherwise ToolkitError as readWholeFile() does.
QByteArray readOwnFile(const QString& path, qint64 byteLimit);

// The texts of FileRefused, naming the file ("colors.yyy"): it is not a regular file, or it
// is larger than the limit (given in whole megabytes, kilobytes or bytes), so it will be
// neither read nor written.
QString notRegularFileText(const QString& fileName);
QString fileTooLargeText(const QString& fileName, qint64 byteLimit);

// A small text file read from the start, number by number. The whole file is read when it
// is opened; a character 26 (Ctrl-Z) ends the text as the end of the file does.
class TextReader {
public:
    // Opens and reads the file; raises ToolkitError when it cannot.
    explicit TextReader(const QString& path);
    // Reads the given bytes as if they were a file's content.
    explicit TextReader(QByteArray content);

    // Reads one whole number: skips every character whose code is 32 or less; at the end of
    // the text the number is 0 and nothing is raised. Otherwise takes the characters up to
    // the next one whose code is 32 or less (at most 32 of them) and reads them as decimal
    // digits with an optional leading "-" or "+"; anything else, or a number beyond the
    // signed 32-bit range, raises "Invalid numeric input".
    int readInteger();
    // Skips the rest of the line and its line end (CR, LF or CR LF).
    void skipLine();
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    QByteArray text_;
    qsizetype pos_ = 0;
};

// A text file written from scratch. Nothing reaches the named file until close() succeeds:
// the text goes to a temporary file beside it that replaces the old file only when every
// byte has been written and flushed, so a failure never leaves a half-written file. Every
// failure raises ToolkitError and discards what was written; a writer destroyed without
// close() discards it too. The file is written through fileAccess() (toolkit/file_access.h):
// every write and the flush are checked, and any failure cancels the writing before the
// error is raised, so that only a complete text is ever committed.
//
// A file the user named (ChosenFile) is written only when it is a regular file or does not
// exist yet, reached through its symbolic links if it has any: the file at their end gets
// the new content and the links stay. A pipe, a device, a socket or a folder there raises
// FileRefused with a text that names the file and says what it is ("لن يُكتب الملف ...:
// إنه أنبوب، وليس ملفاً عادياً"), and is left as it was; any other failure raises
// ToolkitError with a text that names the file and says why in words ("تعذرت كتابة الملف
// ...: لا توجد مساحة كافية على القرص"). One of the program's own files (OwnFile) is
// replaced only when a regular file or nothing stands at its path, never through a link:
// otherwise FileRefused is raised naming the file, and nothing is written.
class TextWriter {
public:
    enum class Target { ChosenFile, OwnFile };

    explicit TextWriter(const QString& path, Target target = Target::ChosenFile);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void writeInteger(int value);
    void writeLineEnd();  // CR LF
    void writeBytes(std::string_view bytes);
    void close();

private:
    [[noreturn]] void fail();

    QString path_;
    Target target_;
    std::unique_ptr<SaveFile> file_;
};

}  // namespace toolkit
