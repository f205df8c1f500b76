// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the program's icon into a folder laid out as the hicolor icon theme is:
//   FOLDER/scalable/apps/ID.svg and FOLDER/NxN/apps/ID.png for every size,
// then FOLDER/icons.stamp, which the build uses to know the set is complete.
//
//   app-icon FOLDER
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

#include "desktop/app_icon.h"

namespace {

bool writeText(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool fail(const QString& what) {
    std::fprintf(stderr, "app-icon: cannot write %s\n", qPrintable(what));
    return false;
}

bool writeIcons(const QDir& root) {
    const QString name = QLatin1String(desktop::ApplicationId);
    const QString scalable = QStringLiteral("scalable/apps");
    if (!root.mkpath(scalable)) return fail(root.filePath(scalable));
    const QString svg = root.filePath(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"));
    if (!writeText(svg, desktop::iconSvg().toUtf8())) return fail(svg);

    for (int size : desktop::iconSizes()) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!root.mkpath(folder)) return fail(root.filePath(folder));
        const QString png = root.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!desktop::paintIcon(size).save(png, "PNG")) return fail(png);
    }
    const QString stamp = root.filePath(QStringLiteral("icons.stamp"));
    if (!writeText(stamp, QByteArray())) return fail(stamp);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: app-icon FOLDER\n");
        return 2;
    }
    return writeIcons(QDir(QFile::decodeName(argv[1]))) ? 0 : 1;
}
