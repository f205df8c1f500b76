// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading and planting whole files in tests, without the program's own file code.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace file_contents {

// The file's bytes, or "<missing>" when it cannot be opened.
inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the bytes as the whole file; false when any of them did not get there.
inline bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace file_contents
