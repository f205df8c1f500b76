#include "toolkit/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "toolkit/error.h"

namespace toolkit {

namespace {

constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr qsizetype kMaxNumberLength = 32;

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The system error number behind a failed file operation. Qt keeps only the system's text
// for it, and errno cannot be read afterwards (making that text may overwrite it), so the
// number is found again from the text. 0 when the text is not a system error's.
int systemErrorBehind(const QFileDevice& file) {
    const QString text = file.errorString();
    for (int number = 1; number < 256; ++number) {
        if (text == QString::fromLocal8Bit(std::strerror(number))) return number;
    }
    return 0;
}

QByteArray cutAtEndOfText(QByteArray text) {
    const qsizetype end = text.indexOf(kEndOfText);
    if (end >= 0) text.truncate(end);
    return text;
}

}  // namespace

QString fileErrorText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("File not found");
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY:
        case EBUSY:
            return QStringLiteral("File access denied");
        case ENAMETOOLONG:
        case EINVAL:
            return QStringLiteral("Invalid filename");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("Too many open files");
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return QStringLiteral("Disk full");
        default:
            return QStringLiteral("I/O error %1").arg(errorNumber);
    }
}

TextReader::TextReader(const QString& path) {
    // Opening a folder succeeds on some systems; it is no text file.
    if (QFileInfo(path).isDir()) throw ToolkitError(fileErrorText(EISDIR));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ToolkitError(fileErrorText(systemErrorBehind(file)));
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw ToolkitError(fileErrorText(systemErrorBehind(file)));
    }
    text_ = cutAtEndOfText(std::move(content));
}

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
        if (!token.empty() && token.front() == '-') throw ToolkitError("Invalid numeric input");
    }
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) {
        throw ToolkitError("Invalid numeric input");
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

TextWriter::TextWriter(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly)) fail();
}

void TextWriter::writeInteger(int value) {
    writeBytes(std::to_string(value));
}

void TextWriter::writeLineEnd() {
    writeBytes("\r\n");
}

void TextWriter::writeBytes(std::string_view bytes) {
    const qint64 written = file_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) fail();
}

void TextWriter::close() {
    // QSaveFile commits a file whose last write was short, so every write and the flush
    // are checked before the commit.
    if (!file_.flush()) fail();
    if (!file_.commit()) fail();
}

void TextWriter::fail() {
    const QString qtReason = file_.errorString();
    int errorNumber = systemErrorBehind(file_);
    if (file_.isOpen()) file_.cancelWriting();
    // QSaveFile finds some faults by itself, without a system error.
    if (errorNumber == 0) {
        const QFileInfo target(file_.fileName());
        if (target.isDir()) {
            errorNumber = EISDIR;
        } else if (!target.dir().exists()) {
            errorNumber = ENOENT;
        }
    }
    throw ToolkitError(errorNumber ? fileErrorText(errorNumber) : qtReason);
}

}  // namespace toolkit
