#include "toolkit/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <charconv>
#include <string>

#include "toolkit/error.h"
#include "toolkit/file_access.h"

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

QByteArray readWholeFile(const QString& path) {
    const std::unique_ptr<ReadFile> file = fileAccess().readFile(path);
    const auto failed = [&]() -> ToolkitError {
        // Qt refuses to open a folder with a text of its own, without a system error.
        const int errorNumber = file->systemError() ? file->systemError()
                                : QFileInfo(path).isDir() ? EISDIR
                                                          : 0;
        return ToolkitError(errorNumber ? fileErrorText(errorNumber) : file->errorString());
    };
    if (!file->open()) throw failed();
    QByteArray content;
    // The size is only a hint (the file may change while it is read): the first read asks
    // for one byte more, to see the end, and each further read for as much as is there.
    qint64 chunk = qBound<qint64>(kMinReadChunk, file->size() + 1, kMaxReadChunk);
    for (;;) {
        const qsizetype at = content.size();
        content.resize(at + chunk);
        const qint64 got = file->read(content.data() + at, chunk);
        if (got < 0) throw failed();
        content.resize(at + got);
        if (got == 0) return content;
        chunk = qBound<qint64>(kMinReadChunk, content.size(), kMaxReadChunk);
    }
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

TextWriter::TextWriter(const QString& path) : path_(path), file_(fileAccess().saveFile(path)) {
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
    QString reason = QStringLiteral("I/O error");
    if (file_) {
        errorNumber = file_->systemError();
        reason = file_->errorString();
        if (file_->isOpen()) file_->cancelWriting();
        // The temporary file goes with it.
        file_.reset();
    }
    // QSaveFile finds some faults by itself, without a system error.
    if (errorNumber == 0) {
        const QFileInfo target(path_);
        if (target.isDir()) {
            errorNumber = EISDIR;
        } else if (!target.dir().exists()) {
            errorNumber = ENOENT;
        }
    }
    throw ToolkitError(errorNumber ? fileErrorText(errorNumber) : reason);
}

}  // namespace toolkit
