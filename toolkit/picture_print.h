// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPageLayout>
#include <QRect>
#include <QSize>

class QImage;
class QPrinter;

namespace toolkit {

// How large the picture comes out on paper.
enum class PrintSize {
    // As large as the page's printable area allows, keeping the picture's proportions,
    // centred on it. The printable area is the paper less the margins of the print dialog.
    FitPage,
    // One printer dot for each pixel, at the top left corner of what the printer can print.
    ActualSize,
};

// The page orientation that suits the picture: landscape for a picture wider than tall,
// portrait otherwise.
QPageLayout::Orientation pageOrientationFor(QSize picture);

// Where the picture goes on the page, in printer dots from the paper's corner. The printable
// rectangle is the one the size uses: the paint rectangle of the dialog's margins for
// FitPage, that of the printer's smallest margins for ActualSize. FitPage fills the
// printable width or height, whichever limits it, and centres the other way (to the dot);
// ActualSize keeps the picture's own size at the printable top left.
QRect pictureBoxOnPage(QSize picture, QRect printable, PrintSize size);

// Prints the picture on one page of the printer, placed by pictureBoxOnPage. The page's
// orientation is left as the printer has it: pageOrientationFor tells the caller which one
// to offer in the print dialog. The picture goes to the printer at its own pixels, losslessly
// and without asking for interpolation, so that the device enlarging it repeats pixels
// rather than blurring the one-pixel lines. The printer should be made with
// QPrinter::HighResolution, so that its dots are the device's own. Raises ToolkitError when
// the job cannot start or the printer reports an error.
void printPicture(const QImage& picture, QPrinter& printer, PrintSize size);

}  // namespace toolkit
