// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The Arabic texts the toolkit's errors are expected to carry, written out here rather than
// taken from the program, so that a test sees a changed or English text.
namespace error_texts {

inline const QString kNoSuchFile = QStringLiteral("لا يوجد ملف أو مجلد بهذا الاسم");
inline const QString kFolderInTheWay = QStringLiteral("يوجد مجلد بهذا الاسم");
inline const QString kNoPermission = QStringLiteral("لا يوجد إذن بالوصول إلى الملف");
inline const QString kDiskFull = QStringLiteral("لا توجد مساحة كافية على القرص");
inline const QString kInvalidNumber = QStringLiteral("قيمة رقمية غير صالحة في الملف");
inline const QString kNotRegularFile = QStringLiteral("ليس ملفا عاديا");
inline const QString kPrintingCouldNotStart = QStringLiteral("تعذر بدء الطباعة");

// The general read/write error, with the system's error number isolated in it.
inline QString ioError(int errorNumber) {
    return QStringLiteral("خطأ في قراءة الملف أو كتابته (\u2066%1\u2069)").arg(errorNumber);
}

// The history file could not be read or written, and why.
inline QString cannotOpenHistory(const QString& why) {
    return QStringLiteral("تعذر فتح الملف \u2066func.yyy\u2069: ") + why;
}
inline QString cannotCreateHistory(const QString& why) {
    return QStringLiteral("تعذر كتابة الملف \u2066func.yyy\u2069: ") + why;
}

}  // namespace error_texts
