#include "toolkit/picture_dialogs.h"

namespace toolkit {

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

}  // namespace toolkit
