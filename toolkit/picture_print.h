// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPageLayout>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <functional>

class QImage;
class QPainter;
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

// The pixels of a screen of 96 dots an inch, the size a drawing area has on paper at its
// actual size: 25.4 / 96 = 0.265 mm a pixel.
inline constexpr double kScreenDotsPerInch = 96.0;

// Where a drawing area painted as vectors goes on the page, in printer dots from the
// paper's corner, for a printer of dotsPerInch. FitPage scales the area by the same factor
// both ways to fill the printable width or height, whichever limits it, and centres it the
// other way; nothing is rounded, since vectors need no whole dots. ActualSize gives the area
// the size it has on a 96-dpi screen, dotsPerInch / 96 dots a pixel, at the printable top
// left, larger than the page or not.
QRectF sceneBoxOnPage(QSizeF area, const QRectF& printable, PrintSize size, double dotsPerInch);

// Prints a drawing area of the given size on one page of the printer, as vectors at the
// printer's own resolution: paintArea is called once with a painter whose coordinates are
// the area's, (0, 0) to (width, height), mapped onto sceneBoxOnPage and clipped to it.
// The printable rectangle is that of printPicture: the dialog's margins for FitPage, the
// printer's smallest margins for ActualSize. The page's orientation is left as the printer
// has it (pageOrientationFor tells the caller which one suits the area). Raises ToolkitError
// when the job cannot start or the printer reports an error; an exception from paintArea
// ends the job and goes on to the caller.
void printScene(QPrinter& printer, QSizeF area, PrintSize size,
                const std::function<void(QPainter&)>& paintArea);

}  // namespace toolkit
