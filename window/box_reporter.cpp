// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/box_reporter.h"

#include "toolkit/codepage.h"
#include "toolkit/dialogs.h"
#include "toolkit/formula_display.h"

namespace window {

void BoxReporter::showErrorBox(const std::string& text) {
    // A character of the formula that acts unseen (a direction override, say) is named by its
    // code, so that the box shows it instead of being turned around by it.
    toolkit::showErrorMessage(dialogs_, toolkit::visibleText(boundary_.decode(text)));
}

}  // namespace window
