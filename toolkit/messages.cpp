// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/messages.h"

#include <cerrno>

namespace toolkit::messages {

QString fileError(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("لا يوجد ملف أو مجلد بهذا الاسم");
        case EISDIR:
            return QStringLiteral("يوجد مجلد بهذا الاسم");
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EBUSY:
            return QStringLiteral("لا يوجد إذن بالوصول إلى الملف");
        case ENAMETOOLONG:
        case EINVAL:
            return QStringLiteral("اسم الملف غير صالح");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("الملفات المفتوحة كثيرة جدا");
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return QStringLiteral("لا توجد مساحة كافية على القرص");
        default:
            // The number goes in isolated, so that it stays where it was written.
            return QStringLiteral("خطأ في قراءة الملف أو كتابته (\u2066%1\u2069)").arg(errorNumber);
    }
}

QString notRegularFile() {
    return QStringLiteral("ليس ملفا عاديا");
}

QString invalidNumber() {
    return QStringLiteral("قيمة رقمية غير صالحة في الملف");
}

QString pictureNotEncoded() {
    return QStringLiteral("تعذر تحويل الصورة إلى ملف");
}

QString printingCouldNotStart() {
    return QStringLiteral("تعذر بدء الطباعة");
}

QString printingFailed() {
    return QStringLiteral("تعذرت الطباعة");
}

}  // namespace toolkit::messages
