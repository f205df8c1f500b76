// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cerrno>
#include <cstring>

// The Arabic texts the toolkit's errors are expected to carry, written out here rather than
// taken from the program, so that a test sees a changed or English text.
namespace error_texts {

inline const QString kNoSuchFile = QStringLiteral("لا يوجد ملف أو مجلد بهذا الاسم");
inline const QString kFolderInTheWay = QStringLiteral("يوجد مجلد بهذا الاسم");
inline const QString kNoPermission = QStringLiteral("لا يوجد إذن بالوصول إلى الملف");
inline const QString kDiskFull = QStringLiteral("لا توجد مساحة كافية على القرص");
inline const QString kSizeLimit = QStringLiteral("الملف أكبر من الحجم الذي يسمح به النظام");
inline const QString kReadOnlyDisk = QStringLiteral("القرص للقراءة فقط، ولا يُكتب عليه");
inline const QString kReadOnlyFile = QStringLiteral("الملف للقراءة فقط");
inline const QString kDiskIoError = QStringLiteral("خطأ في القرص أثناء القراءة أو الكتابة");
inline const QString kLinkLoop = QStringLiteral("روابط رمزية كثيرة متتالية، أو روابط تدور في حلقة");
inline const QString kInvalidNumber = QStringLiteral("قيمة رقمية غير صالحة في الملف");
inline const QString kNotRegularFile = QStringLiteral("ليس ملفا عاديا");
inline const QString kPrintingCouldNotStart = QStringLiteral("تعذر بدء الطباعة");

// A read or write error of the disk itself (EIO, the one the fault injector makes), or any
// other error without words of its own, named by its code ("ENXIO"), never by its number.
inline QString ioError(int errorNumber) {
    if (errorNumber == EIO) return kDiskIoError;
    return QStringLiteral("خطأ غير متوقع في قراءة الملف أو كتابته (\u2066%1\u2069)")
        .arg(QString::fromLatin1(::strerrorname_np(errorNumber)));
}

// What stands where a file the user named was to be written, when it is no regular file.
inline const QString kIsPipe = QStringLiteral("إنه أنبوب، وليس ملفاً عادياً");
inline const QString kIsDevice = QStringLiteral("إنه جهاز، وليس ملفاً عادياً");
inline const QString kIsSocket = QStringLiteral("إنه مقبس، وليس ملفاً عادياً");
inline const QString kIsFolder = QStringLiteral("إنه مجلد، وليس ملفاً عادياً");
inline const QString kLinkToPipe = QStringLiteral("إنه رابط إلى أنبوب، وليس إلى ملف عادي");
inline const QString kLinkToDevice = QStringLiteral("إنه رابط إلى جهاز، وليس إلى ملف عادي");
inline const QString kLinkToFolder = QStringLiteral("إنه رابط إلى مجلد، وليس إلى ملف عادي");

// A file the user named could not be written, or was refused, named as it was given.
inline QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("تعذرت كتابة الملف \u2066") + path + QStringLiteral("\u2069: ") + why;
}
inline QString refusedToWrite(const QString& path, const QString& why) {
    return QStringLiteral("لن يُكتب الملف \u2066") + path + QStringLiteral("\u2069: ") + why;
}

// The history file could not be read or written, and why.
inline QString cannotOpenHistory(const QString& why) {
    return QStringLiteral("تعذر فتح الملف \u2066func.yyy\u2069: ") + why;
}
inline QString cannotCreateHistory(const QString& why) {
    return QStringLiteral("تعذر كتابة الملف \u2066func.yyy\u2069: ") + why;
}

}  // namespace error_texts
