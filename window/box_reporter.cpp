// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/box_reporter.h"

#include "toolkit/codepage.h"
#include "toolkit/dialogs.h"

namespace window {

void BoxReporter::showErrorBox(const std::string& text) {
    toolkit::showErrorMessage(dialogs_, boundary_.decode(text));
}

}  // namespace window
