// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/messages.h"

#include <cerrno>
#include <cstring>

#include "toolkit/formula_display.h"

namespace toolkit::messages {

namespace {

// A path inside a right-to-left message: what would act unseen named by its code, and the
// whole kept in its own left-to-right order.
QString shownPath(const QString& path) {
    // The codes go in first, so that the isolation wraps the text exactly as it will be shown,
    // codes included.
    return isolatedPath(visibleText(path));
}

}  // namespace

// Takes an errno value. Numbers that mean much the same to the user share one text, so the text
// cannot be turned back into the number.
QString fileError(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("لا يوجد ملف أو مجلد بهذا الاسم");
        case EISDIR:
            return QStringLiteral("يوجد مجلد بهذا الاسم");
        // A program file that is running (ETXTBSY) and a busy file (EBUSY) are also reported as a
        // lack of permission.
        case EACCES:
        case EPERM:
        case ETXTBSY:
        case EBUSY:
            return QStringLiteral("لا يوجد إذن بالوصول إلى الملف");
        case EROFS:
            return QStringLiteral("القرص للقراءة فقط، ولا يُكتب عليه");
        case ENAMETOOLONG:
        case EINVAL:
            return QStringLiteral("اسم الملف غير صالح");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("الملفات المفتوحة كثيرة جدا");
        case ENOSPC:
            return QStringLiteral("لا توجد مساحة كافية على القرص");
        case EDQUOT:
            return QStringLiteral("نفدت المساحة المخصصة لك على القرص");
        case EFBIG:
            return QStringLiteral("الملف أكبر من الحجم الذي يسمح به النظام");
        case EIO:
            return QStringLiteral("خطأ في القرص أثناء القراءة أو الكتابة");
        case ELOOP:
            return QStringLiteral("روابط رمزية كثيرة متتالية، أو روابط تدور في حلقة");
        default: {
            // The code's name rather than its number ("ENXIO"), isolated so that it stays
            // where it was written.
            const char* name = errorNumber > 0 ? ::strerrorname_np(errorNumber) : nullptr;
            // A number that is zero, negative or unknown to the C library has no name and is shown
            // as "?", so fileError(0) ends in "(?)".
            const QString code = name ? QString::fromLatin1(name) : QStringLiteral("?");
            // U+2066 opens a left-to-right isolate and U+2069 closes it. Keep them as a pair
            // around %1, or the Latin code can disturb the order of the Arabic and the brackets.
            return QStringLiteral("خطأ غير متوقع في قراءة الملف أو كتابته (\u2066%1\u2069)")
                .arg(code);
        }
    }
}

QString notRegularFile() {
    return QStringLiteral("ليس ملفا عاديا");
}

// The switch only picks the noun, and the sentence is built after it. Other has no noun to insert,
// so it returns its own sentence from inside the switch.
QString notRegularTarget(NodeKind kind, bool throughLink) {
    QString what;
    switch (kind) {
        case NodeKind::Pipe:
            what = QStringLiteral("أنبوب");
            break;
        case NodeKind::Device:
            what = QStringLiteral("جهاز");
            break;
        case NodeKind::Socket:
            what = QStringLiteral("مقبس");
            break;
        case NodeKind::Folder:
            what = QStringLiteral("مجلد");
            break;
        case NodeKind::Other:
            return throughLink ? QStringLiteral("إنه رابط إلى ما ليس ملفاً عادياً")
                               : QStringLiteral("ليس ملفاً عادياً");
    }
    return throughLink ? QStringLiteral("إنه رابط إلى %1، وليس إلى ملف عادي").arg(what)
                       : QStringLiteral("إنه %1، وليس ملفاً عادياً").arg(what);
}

QString readOnlyFile() {
    return QStringLiteral("الملف للقراءة فقط");
}

// Both values go in with one arg() call, which replaces the markers in a single pass. With two
// chained calls, a path containing "%2" would have the reason inserted into it.
QString fileNotWritten(const QString& path, const QString& why) {
    return QStringLiteral("تعذرت كتابة الملف %1: %2").arg(shownPath(path), why);
}

QString fileRefused(const QString& path, const QString& why) {
    return QStringLiteral("لن يُكتب الملف %1: %2").arg(shownPath(path), why);
}

QString invalidNumber() {
    return QStringLiteral("قيمة رقمية غير صالحة في الملف");
}

// Raised while the picture is encoded in memory, before savePicture opens its writer, so the named
// file is still untouched.
QString pictureNotEncoded() {
    return QStringLiteral("تعذر تحويل الصورة إلى ملف");
}

// Raised when the painter cannot begin on the printer, before anything is drawn.
QString printingCouldNotStart() {
    return QStringLiteral("تعذر بدء الطباعة");
}

// Raised after drawing, when the painter does not end properly or the printer reports an error.
QString printingFailed() {
    return QStringLiteral("تعذرت الطباعة");
}

}  // namespace toolkit::messages
