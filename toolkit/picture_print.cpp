// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/picture_print.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "toolkit/error.h"
#include "toolkit/messages.h"

namespace toolkit {

QPageLayout::Orientation pageOrientationFor(QSize picture) {
    return picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QRect pictureBoxOnPage(QSize picture, QRect printable, PrintSize size) {
    if (size == PrintSize::ActualSize || picture.isEmpty() || printable.isEmpty()) {
        return QRect(printable.topLeft(), picture);
    }
    // The side that limits the enlargement gets the printable length exactly; the other is
    // rounded to the nearest dot and centred, any odd dot going to the right or bottom.
    const double scale = std::min(double(printable.width()) / picture.width(),
                                  double(printable.height()) / picture.height());
    const int width = std::min(printable.width(), int(std::lround(picture.width() * scale)));
    const int height = std::min(printable.height(), int(std::lround(picture.height() * scale)));
    return QRect(printable.left() + (printable.width() - width) / 2,
                 printable.top() + (printable.height() - height) / 2, width, height);
}

void printPicture(const QImage& picture, QPrinter& printer, PrintSize size) {
    // The rectangle the picture may fill, in dots from the paper's corner. At actual size the
    // picture starts where the printer's printable area does, whatever the dialog's margins.
    QPageLayout layout = printer.pageLayout();
    layout.setMode(QPageLayout::StandardMode);
    if (size == PrintSize::ActualSize) layout.setMargins(layout.minimumMargins());
    const QRect printable = layout.paintRectPixels(printer.resolution());
    const QRect box = pictureBoxOnPage(picture.size(), printable, size);

    // In full-page mode the painter's origin is the paper's corner and its unit one dot of
    // the printer's resolution. The printer goes back to the mode it had after the job, so
    // that the next print dialog starts from the printer as it was.
    const bool fullPage = printer.fullPage();
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setFullPage(fullPage);
        throw ToolkitError(messages::printingCouldNotStart());
    }
    // The PDF printer would otherwise store a large picture as a JPEG, blurring the lines.
    // The picture goes out once at its own pixels, with the box as its place on the page;
    // nothing is resampled here, and smooth scaling stays off so that the printer is not asked
    // to interpolate between pixels.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(box, picture);
    const bool ended = painter.end();
    printer.setFullPage(fullPage);
    if (!ended || printer.printerState() == QPrinter::Error) {
        throw ToolkitError(messages::printingFailed());
    }
}

QRectF sceneBoxOnPage(QSizeF area, const QRectF& printable, PrintSize size, double dotsPerInch) {
    if (area.isEmpty()) return QRectF(printable.topLeft(), QSizeF(0, 0));
    if (size == PrintSize::ActualSize) {
        return QRectF(printable.topLeft(), area * (dotsPerInch / kScreenDotsPerInch));
    }
    const double scale = std::max(
        0.0, std::min(printable.width() / area.width(), printable.height() / area.height()));
    const QSizeF box = area * scale;
    return QRectF(printable.left() + (printable.width() - box.width()) / 2,
                  printable.top() + (printable.height() - box.height()) / 2, box.width(),
                  box.height());
}

void printScene(QPrinter& printer, QSizeF area, PrintSize size,
                const std::function<void(QPainter&)>& paintArea) {
    // The same printable rectangle as a printed picture's, so that both land alike.
    QPageLayout layout = printer.pageLayout();
    layout.setMode(QPageLayout::StandardMode);
    if (size == PrintSize::ActualSize) layout.setMargins(layout.minimumMargins());
    const QRectF printable = layout.paintRectPixels(printer.resolution());
    QRectF box = sceneBoxOnPage(area, printable, size, printer.resolution());
    // The painter starts at the corner of the printer's own paint rectangle. The printer's
    // mode is left as it is: the print preview lays its pages out again afterwards from it,
    // and pages painted in another mode came out shifted by a margin.
    if (!printer.fullPage()) {
        box.translate(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    }

    QPainter painter;
    if (!painter.begin(&printer)) throw ToolkitError(messages::printingCouldNotStart());
    try {
        // Antialiasing changes nothing in a PDF or on a printer, which get the shapes
        // themselves, but the print preview rasterises the page and looks ragged without it.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (!area.isEmpty()) {
            painter.translate(box.topLeft());
            painter.scale(box.width() / area.width(), box.height() / area.height());
            // A curve running off the area stops at its edge, as it does on the screen,
            // rather than over the margins.
            painter.setClipRect(QRectF(QPointF(0, 0), area));
            paintArea(painter);
        }
    } catch (...) {
        // Where the printer can cancel a job, a page painted only in part is not printed.
        printer.abort();
        painter.end();
        throw;
    }
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error) {
        throw ToolkitError(messages::printingFailed());
    }
}

}  // namespace toolkit
