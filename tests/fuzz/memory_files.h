// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Files kept in memory, for the fuzz targets: the readers under test read the fuzzer's
// bytes through the program's file access (toolkit/file_access.h) without touching the
// disk, and what the writers write can be read back.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "toolkit/file_access.h"

namespace fuzzing {

// Serves reads and writes from a map of paths to contents, which the caller can fill beforehand
// and inspect afterwards. A save collects bytes in its own buffer and replaces the map entry only
// on commit, while a read takes the entry's content as it stands at open. Both must be opened
// first, and both hold a reference to this object, so they must not outlive it.
class MemoryFiles : public toolkit::FileAccess {
public:
    // Keys are compared as plain strings, so two spellings of one path are two files.
    QHash<QString, QByteArray> files;

    std::unique_ptr<toolkit::SaveFile> saveFile(const QString& path) override {
        return std::make_unique<Saving>(*this, path);
    }
    // Succeeds for a missing path too; the absence shows when open returns false.
    std::unique_ptr<toolkit::ReadFile> readFile(const QString& path) override {
        return std::make_unique<Reading>(*this, path);
    }
    // Memory holds no links, folders or devices: the program's own files are files like any.
    std::unique_ptr<toolkit::SaveFile> saveOwnFile(const QString& path) override {
        return saveFile(path);
    }
    std::unique_ptr<toolkit::ReadFile> readOwnFile(const QString& path) override {
        return readFile(path);
    }
    toolkit::PathKind pathKind(const QString& path) override {
        return files.contains(path) ? toolkit::PathKind::RegularFile : toolkit::PathKind::Missing;
    }

private:
    class Saving final : public toolkit::SaveFile {
    public:
        Saving(MemoryFiles& files, QString path) : files_(files), path_(std::move(path)) {}
        bool open() override { return open_ = true; }
        qint64 write(const char* data, qint64 size) override {
            if (!open_) return -1;
            text_.append(data, size);
            return size;
        }
        bool flush() override { return open_; }
        bool commit() override {
            // A refused commit leaves the old entry untouched. Since nothing resets cancelled_, a
            // cancelled save can never be committed.
            if (!open_ || cancelled_) return false;
            files_.files[path_] = text_;
            open_ = false;
            return true;
        }
        void cancelWriting() override { cancelled_ = true; }
        bool isOpen() const override { return open_; }
        int systemError() const override { return EIO; }
        QString errorString() const override { return QStringLiteral("memory"); }

    private:
        MemoryFiles& files_;
        QString path_;
        QByteArray text_;
        bool open_ = false;
        bool cancelled_ = false;
    };

    class Reading final : public toolkit::ReadFile {
    public:
        Reading(MemoryFiles& files, QString path) : files_(files), path_(std::move(path)) {}
        bool open() override {
            // constFind, unlike operator[], does not create an entry for a missing path.
            const auto found = files_.files.constFind(path_);
            if (found == files_.files.cend()) return false;
            text_ = *found;
            return true;
        }
        qint64 size() const override { return text_.size(); }
        bool seek(qint64 position) override {
            if (position < 0) return false;
            // A position past the end is accepted; reads from there return 0.
            pos_ = position;
            return true;
        }
        qint64 read(char* data, qint64 maxSize) override {
            if (maxSize < 0) return -1;
            // With 10 bytes, position 8 and maxSize 4 this gives 2, and the next read gives 0. A
            // negative maxSize has to be turned away first, as clamp needs its lower bound not
            // above the upper.
            const qint64 count = std::clamp<qint64>(text_.size() - pos_, 0, maxSize);
            // The min keeps the source pointer inside the buffer after a seek past the end.
            std::copy_n(text_.constData() + std::min<qint64>(pos_, text_.size()), count, data);
            pos_ += count;
            return count;
        }
        int systemError() const override { return ENOENT; }
        QString errorString() const override { return QStringLiteral("No such file"); }

    private:
        MemoryFiles& files_;
        QString path_;
        QByteArray text_;
        qint64 pos_ = 0;
    };
};

}  // namespace fuzzing
