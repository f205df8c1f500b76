// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <string>

#include "toolkit/error.h"
#include "toolkit/file_access.h"
#include "toolkit/messages.h"

namespace toolkit {

namespace {

constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr qsizetype kMaxNumberLength = 32;
constexpr qint64 kMinReadChunk = 4096;
constexpr qint64 kMaxReadChunk = 16 * 1024 * 1024;

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

QByteArray cutAtEndOfText(QByteArray text) {
    const qsizetype end = text.indexOf(kEndOfText);
    if (end >= 0) text.truncate(end);
    return text;
}

}  // namespace

QString fileErrorText(int errorNumber) {
    return messages::fileError(errorNumber);
}

namespace {

// The error of a file that could not be opened or read.
ToolkitError fileFailure(const ReadFile& file, const QString& path) {
    // Qt refuses to open a folder with a text of its own, without a system error.
    const int errorNumber = file.systemError() ? file.systemError()
                            : QFileInfo(path).isDir() ? EISDIR
                                                      : 0;
    return ToolkitError(errorNumber ? fileErrorText(errorNumber) : file.errorString());
}

// Everything the open file holds from where it is, up to `most` bytes.
QByteArray readUpTo(ReadFile& file, const QString& path, qint64 most) {
    QByteArray content;
    // The size is only a hint (the file may change while it is read): the first read asks
    // for one byte more, to see the end, and each further read for as much as is there. A
    // read that got less than it asked for has most likely met the end: the next one only
    // makes sure, without doubling the room for a text that is all there.
    qint64 chunk = qBound<qint64>(kMinReadChunk, file.size() + 1, kMaxReadChunk);
    for (;;) {
        chunk = std::min(chunk, most - content.size());
        if (chunk <= 0) return content;
        const qsizetype at = content.size();
        content.resize(at + chunk);
        const qint64 got = file.read(content.data() + at, chunk);
        if (got < 0) throw fileFailure(file, path);
        content.resize(at + got);
        if (got == 0) return content;
        chunk = got < chunk ? kMinReadChunk
                            : qBound<qint64>(kMinReadChunk, content.size(), kMaxReadChunk);
    }
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kKilobyte = 1024;
    constexpr qint64 kMegabyte = 1024 * kKilobyte;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0) {
        return QStringLiteral("%1 ميغابايت").arg(bytes / kMegabyte);
    }
    if (bytes >= kKilobyte && bytes % kKilobyte == 0) {
        return QStringLiteral("%1 كيلوبايت").arg(bytes / kKilobyte);
    }
    return QStringLiteral("%1 بايت").arg(bytes);
}

FileRefused notRegular(const QString& path) {
    return FileRefused(FileRefused::Reason::NotRegularFile,
                       notRegularFileText(QFileInfo(path).fileName()));
}

FileRefused tooLarge(const QString& path, qint64 byteLimit) {
    return FileRefused(FileRefused::Reason::TooLarge,
                       fileTooLargeText(QFileInfo(path).fileName(), byteLimit));
}

}  // namespace

QByteArray readWholeFile(const QString& path) {
    const std::unique_ptr<ReadFile> file = fileAccess().readFile(path);
    if (!file->open()) throw fileFailure(*file, path);
    return readUpTo(*file, path, std::numeric_limits<qsizetype>::max());
}

PathKind pathKind(const QString& path) {
    return fileAccess().pathKind(path);
}

QString notRegularFileText(const QString& fileName) {
    return QStringLiteral("الملف %1 ليس ملفاً عادياً، فلن يُقرأ ولن يُكتب").arg(fileName);
}

QString fileTooLargeText(const QString& fileName, qint64 byteLimit) {
    return QStringLiteral("الملف %1 أكبر من %2، فلن يُقرأ ولن يُكتب")
        .arg(fileName, sizeText(byteLimit));
}

QByteArray readOwnFile(const QString& path, qint64 byteLimit) {
    FileAccess& access = fileAccess();
    if (access.pathKind(path) == PathKind::NotRegularFile) throw notRegular(path);
    const std::unique_ptr<ReadFile> file = access.readOwnFile(path);
    if (!file->open()) {
        // Something other than a regular file may have come in its place since the look.
        if (access.pathKind(path) == PathKind::NotRegularFile) throw notRegular(path);
        throw fileFailure(*file, path);
    }
    if (file->size() > byteLimit) throw tooLarge(path, byteLimit);
    // One byte more than the limit shows a file that has grown since its size was taken.
    QByteArray content = readUpTo(*file, path, byteLimit + 1);
    if (content.size() > byteLimit) throw tooLarge(path, byteLimit);
    return content;
}

TextReader::TextReader(const QString& path) : text_(cutAtEndOfText(readWholeFile(path))) {}

TextReader::TextReader(QByteArray content) : text_(cutAtEndOfText(std::move(content))) {}

int TextReader::readInteger() {
    while (!atEnd() && isBlank(text_[pos_])) ++pos_;
    if (atEnd()) return 0;

    const qsizetype start = pos_;
    while (!atEnd() && !isBlank(text_[pos_]) && pos_ - start < kMaxNumberLength) ++pos_;
    std::string_view token(text_.constData() + start, static_cast<size_t>(pos_ - start));

    // from_chars takes a "-" but no "+".
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        if (!token.empty() && token.front() == '-') throw ToolkitError(messages::invalidNumber());
    }
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) {
        throw ToolkitError(messages::invalidNumber());
    }
    return value;
}

void TextReader::skipLine() {
    while (!atEnd()) {
        const char c = text_[pos_++];
        if (c == '\n') return;
        if (c == '\r') {
            if (!atEnd() && text_[pos_] == '\n') ++pos_;
            return;
        }
    }
}

TextWriter::TextWriter(const QString& path, Target target) : path_(path), target_(target) {
    FileAccess& access = fileAccess();
    if (target_ == Target::OwnFile) {
        if (access.pathKind(path_) == PathKind::NotRegularFile) throw notRegular(path_);
        file_ = access.saveOwnFile(path_);
    } else {
        file_ = access.saveFile(path_);
    }
    if (!file_->open()) fail();
}

// Without close(), nothing is committed: destroying the save file removes its temporary.
TextWriter::~TextWriter() = default;

void TextWriter::writeInteger(int value) {
    writeBytes(std::to_string(value));
}

void TextWriter::writeLineEnd() {
    writeBytes("\r\n");
}

void TextWriter::writeBytes(std::string_view bytes) {
    if (!file_) fail();
    const qint64 written = file_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) fail();
}

void TextWriter::close() {
    // QSaveFile commits a file whose last write was short, so every write and the flush
    // are checked before the commit.
    if (!file_) fail();
    if (!file_->flush()) fail();
    if (!file_->commit()) fail();
    file_.reset();
}

void TextWriter::fail() {
    int errorNumber = 0;
    QString reason = messages::fileError(EIO);
    bool refused = false;
    if (file_) {
        errorNumber = file_->systemError();
        reason = file_->errorString();
        refused = file_->refused();
        if (file_->isOpen()) file_->cancelWriting();
        // The temporary file goes with it.
        file_.reset();
    }
    if (target_ == Target::OwnFile) {
        // Something other than a regular file has come in the place of one of the program's
        // own files since it was looked at: that is why it was not replaced.
        if (refused || pathKind(path_) == PathKind::NotRegularFile) throw notRegular(path_);
        throw ToolkitError(errorNumber ? fileErrorText(errorNumber) : reason);
    }
    // A file the user named: the error names it, and says what stands there or why it could
    // not be written.
    if (refused) {
        throw FileRefused(FileRefused::Reason::NotRegularFile,
                          messages::fileRefused(path_, reason));
    }
    throw ToolkitError(
        messages::fileNotWritten(path_, errorNumber ? fileErrorText(errorNumber) : reason));
}

}  // namespace toolkit
