// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/picture_dialogs.h"

#include <QDir>

namespace toolkit {

// The filter string alternates a label and its pattern, separated by "|", so entries must be added
// in pairs.
FileRequest openPictureRequest(const QString& initialFolder) {
    return {QStringLiteral("ملفات رسم *.bmp|*.BMP|كل الملفات *.*|*.*"), QStringLiteral("BMP"),
            QStringLiteral("*.bmp"), initialFolder};
}

FileRequest savePictureRequest(const QString& initialFolder) {
    return {QStringLiteral("ملفات رسم *.bmp|*.BMP|صور PNG *.png|*.PNG"), QStringLiteral("BMP"),
            QStringLiteral("functry"), initialFolder};
}

QString openedPictureName(const QString& chosen) {
    return chosen.contains(u'.') ? chosen : chosen + QStringLiteral(".BMP");
}

QString savedPictureName(const QString& chosen) {
    // Only the part after the last "/" is tested: "a.b/pic" becomes "a.b/pic.BMP", whereas
    // openedPictureName leaves it alone because of the folder's dot.
    const QString own = QDir::fromNativeSeparators(chosen).section(u'/', -1);
    return own.contains(u'.') ? chosen : chosen + QStringLiteral(".BMP");
}

}  // namespace toolkit
