#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string_view>

namespace toolkit {

class SaveFile;

// The text of the error raised for a failed file operation, from the system's error number:
// "File not found", "File access denied", "Disk full", ..., else "I/O error <number>".
QString fileErrorText(int errorNumber);

// The whole content of a file, read through fileAccess(). Raises ToolkitError with
// fileErrorText() of the system's error when the file cannot be opened or a read fails
// ("File access denied" for a folder).
QByteArray readWholeFile(const QString& path);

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
class TextWriter {
public:
    explicit TextWriter(const QString& path);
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
    std::unique_ptr<SaveFile> file_;
};

}  // namespace toolkit
