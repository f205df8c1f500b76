// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/handler_guard.h"

#include <QString>
#include <exception>

#include "toolkit/dialogs.h"

namespace toolkit {

bool HandlerGuard::run(const std::function<void()>& handler) {
    QString text;
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = QStringLiteral("خطأ غير معروف");
    }
    // The box is shown outside the catch block: it runs its own event loop, whose handlers
    // may raise and catch errors of their own.
    showStandardError(dialogs_, text);
    return false;
}

}  // namespace toolkit
