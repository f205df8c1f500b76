#include "toolkit/picture_print.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "toolkit/error.h"

namespace toolkit {

void printPicture(const QImage& picture, QPrinter& printer) {
    // In full-page mode the painter's origin is the paper's corner and its unit one dot of
    // the printer's resolution. A real printer cannot print right at the edge, so the
    // picture starts where its printable area does.
    printer.setFullPage(true);
    QPageLayout printable = printer.pageLayout();
    printable.setMode(QPageLayout::StandardMode);
    printable.setMargins(printable.minimumMargins());
    const QPoint origin = printable.paintRectPixels(printer.resolution()).topLeft();

    QPainter painter;
    if (!painter.begin(&printer)) throw ToolkitError(QStringLiteral("Printing could not start"));
    // The PDF printer would otherwise store a large picture as a JPEG, blurring the lines.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(origin, picture);
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error) {
        throw ToolkitError(QStringLiteral("Printing failed"));
    }
}

}  // namespace toolkit
