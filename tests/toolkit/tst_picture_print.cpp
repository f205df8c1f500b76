// SPDX-License-Identifier: GPL-3.0-or-later

// Printing a picture or a drawing area: where it goes on the page, and the page a PDF
// printer makes of it.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

#include "tests/support/error_texts.h"
#include "tests/support/scripted_dialogs.h"
#include "toolkit/error.h"
#include "toolkit/picture_print.h"

using toolkit::PrintSize;

Q_DECLARE_METATYPE(PrintSize)

namespace {

// A picture the printed page can be measured on: blue, with its top left quarter red, so
// that it shows on white paper to its edges and shows which way up it is.
QImage markedPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), Qt::red);
    return picture;
}

// Margins as a print dialog may leave them, in millimetres, each side its own.
const QMarginsF kMargins(30, 20, 10, 15);

// The smallest rectangle holding every pixel of the page that is not white.
QRect inkBox(const QImage& page) {
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) == qRgb(255, 255, 255)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool havePoppler() {
    for (const char* tool : {"pdfinfo", "pdftoppm", "pdfimages"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) return false;
    }
    return true;
}

// What a program of poppler-utils writes on its standard output; nothing when it fails.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// The first page of a PDF file as pdftoppm renders it at dpi dots an inch: the rows from
// firstRow on, or the whole page when rows is 0; without smoothing, every pixel is either
// painted or not.
QImage renderedPage(const QString& pdf, int dpi, const QString& folder, int firstRow = 0,
                    int rows = 0, bool smoothed = true) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("render-%1").arg(dpi));
    QStringList arguments{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                          QStringLiteral("-singlefile")};
    if (rows > 0) {
        arguments << QStringLiteral("-y") << QString::number(firstRow) << QStringLiteral("-H")
                  << QString::number(rows);
    }
    if (!smoothed) {
        arguments << QStringLiteral("-aa") << QStringLiteral("no") << QStringLiteral("-aaVector")
                  << QStringLiteral("no");
    }
    arguments << pdf << prefix;
    if (!runTool(QStringLiteral("pdftoppm"), arguments)) return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding the pixels nearer the colour than white: at an edge, the
// pixels the colour covers more than half of. Its right and bottom are the edges past the
// last such pixel, so that it measures lengths.
QRectF colourBox(const QImage& page, QColor colour) {
    const auto distance = [](QRgb a, QColor b) {
        return std::pow(qRed(a) - b.red(), 2) + std::pow(qGreen(a) - b.green(), 2) +
               std::pow(qBlue(a) - b.blue(), 2);
    };
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (distance(pixel, colour) >= distance(pixel, Qt::white)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1));
}

// The figure the printed drawing area is measured by, in the area's coordinates: a red
// square a quarter of the area's height on each side, an eighth of the way in from the top
// left; and a blue band across the area, a twentieth of its height thick, centred at three
// quarters of its height, drawn from far outside the area on either side, so that where it
// stops shows where the area's edges come on paper.
void paintFigure(QPainter& painter, QSizeF area) {
    const double height = area.height();
    painter.fillRect(QRectF(area.width() / 8, height / 8, height / 4, height / 4), Qt::red);
    painter.fillRect(
        QRectF(-area.width(), height * 3 / 4 - height / 40, 3 * area.width(), height / 20),
        Qt::blue);
}

// A PDF printer of A4 paper with the margins above, writing to the file.
void setUpPdfPrinter(QPrinter& printer, const QString& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(kMargins, QPageLayout::Millimeter);
}

}  // namespace

class TestPicturePrint : public QObject {
    Q_OBJECT

private slots:
    void boxOnPage_data();
    void boxOnPage();
    void printedPage_data();
    void printedPage();
    void sceneBox_data();
    void sceneBox();
    void printedScene_data();
    void printedScene();
    void printedSceneIsVectors();
    void printerThatCannotStart();
    void errorWhilePaintingReachesTheCaller();
    void scriptedPreview_data();
    void scriptedPreview();
};

void TestPicturePrint::boxOnPage_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("printable");
    QTest::addColumn<PrintSize>("size");
    QTest::addColumn<QRect>("box");
    const QRect square(10, 20, 1000, 1000);
    QTest::newRow("wide: the width limits")
        << QSize(200, 100) << square << PrintSize::FitPage << QRect(10, 270, 1000, 500);
    QTest::newRow("tall: the height limits")
        << QSize(100, 200) << square << PrintSize::FitPage << QRect(260, 20, 500, 1000);
    QTest::newRow("the shape of the printable area")
        << QSize(300, 200) << QRect(0, 0, 600, 400) << PrintSize::FitPage << QRect(0, 0, 600, 400);
    QTest::newRow("larger than the page: made smaller")
        << QSize(4000, 1000) << QRect(0, 0, 2000, 2000) << PrintSize::FitPage
        << QRect(0, 750, 2000, 500);
    // 2 × 10/3 = 6.67 dots high, rounded to 7; the three dots left over go 1 above, 2 below.
    QTest::newRow("rounded to the dot, the odd dot below")
        << QSize(3, 2) << QRect(0, 0, 10, 10) << PrintSize::FitPage << QRect(0, 1, 10, 7);
    // The window's picture on A4 landscape at 1200 dpi with margins of 10 points (167 dots):
    // 13699 / 1735 dots a pixel, 972 pixels making 7674.6 dots.
    QTest::newRow("the window's picture on A4 landscape")
        << QSize(1735, 972) << QRect(167, 167, 13699, 9583) << PrintSize::FitPage
        << QRect(167, 1121, 13699, 7675);
    QTest::newRow("actual size: at the top left, one dot a pixel")
        << QSize(200, 100) << square << PrintSize::ActualSize << QRect(10, 20, 200, 100);
    QTest::newRow("actual size larger than the page: not made smaller")
        << QSize(3000, 100) << square << PrintSize::ActualSize << QRect(10, 20, 3000, 100);
}

void TestPicturePrint::boxOnPage() {
    QFETCH(QSize, picture);
    QFETCH(QRect, printable);
    QFETCH(PrintSize, size);
    QFETCH(QRect, box);
    QCOMPARE(toolkit::pictureBoxOnPage(picture, printable, size), box);
}

void TestPicturePrint::printedPage_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<PrintSize>("size");
    QTest::addColumn<QString>("pageSize");  // as pdfinfo gives it, in points
    QTest::newRow("wide, on a landscape page")
        << QSize(1735, 972) << PrintSize::FitPage << QStringLiteral("842 x 595");
    QTest::newRow("tall, on a portrait page: the height limits")
        << QSize(400, 900) << PrintSize::FitPage << QStringLiteral("595 x 842");
    QTest::newRow("a little taller than wide: the width limits")
        << QSize(500, 600) << PrintSize::FitPage << QStringLiteral("595 x 842");
    QTest::newRow("wide, at actual size")
        << QSize(1735, 972) << PrintSize::ActualSize << QStringLiteral("842 x 595");
}

// The picture printed to a PDF file, as the print command prints it, the page then read by
// poppler: its size and orientation, and the picture's box on it at 100 dpi. Filling the
// page, the box spans the printable width or height, whichever limits it, and is centred
// on the paper less its margins; at actual size it is at the paper's corner whatever the
// margins (a PDF file has no unprintable edge), one printer dot a pixel.
void TestPicturePrint::printedPage() {
    QFETCH(QSize, picture);
    QFETCH(PrintSize, size);
    QFETCH(QString, pageSize);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        QSKIP("pdfinfo and pdftocairo (poppler-utils) are needed to look at the printed page");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    printer.setPageOrientation(toolkit::pageOrientationFor(picture));
    QVERIFY(printer.setPageMargins(kMargins, QPageLayout::Millimeter));
    toolkit::printPicture(markedPicture(picture), printer, size);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {output});
    QVERIFY(info.waitForFinished());
    QCOMPARE(info.exitCode(), 0);
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
             qPrintable(facts));
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + pageSize +
                                               QStringLiteral(" pts"))),
             qPrintable(facts));
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Page rot:\\s+0\\n"))),
             qPrintable(facts));

    const double dpi = 100;
    QProcess raster;
    raster.start(QStringLiteral("pdftocairo"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), output, folder.filePath(QStringLiteral("page"))});
    QVERIFY(raster.waitForFinished(120000));
    QCOMPARE(raster.exitCode(), 0);
    const QImage page =
        QImage(folder.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    const QRect box = inkBox(page);
    const QString where = QStringLiteral("box %1,%2 %3×%4 on a page of %5×%6")
                              .arg(box.x())
                              .arg(box.y())
                              .arg(box.width())
                              .arg(box.height())
                              .arg(page.width())
                              .arg(page.height());
    // The edges of the box may fall inside a pixel, which is then partly coloured.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1.5; };

    if (size == PrintSize::ActualSize) {
        const double scale = dpi / printer.resolution();
        QVERIFY2(box.topLeft() == QPoint(0, 0), qPrintable(where));
        QVERIFY2(near(box.width(), picture.width() * scale), qPrintable(where));
        QVERIFY2(near(box.height(), picture.height() * scale), qPrintable(where));
    } else {
        const QMarginsF margins = kMargins * dpi / 25.4;
        const double right = page.width() - margins.right();
        const double bottom = page.height() - margins.bottom();
        const double printableWidth = right - margins.left();
        const double printableHeight = bottom - margins.top();
        const double boxRight = box.x() + box.width();
        const double boxBottom = box.y() + box.height();
        if (printableWidth / picture.width() < printableHeight / picture.height()) {
            QVERIFY2(near(box.x(), margins.left()), qPrintable(where));
            QVERIFY2(near(boxRight, right), qPrintable(where));
        } else {
            QVERIFY2(near(box.y(), margins.top()), qPrintable(where));
            QVERIFY2(near(boxBottom, bottom), qPrintable(where));
        }
        // Centred, and in the picture's proportions to within what a pixel at each edge
        // allows.
        QVERIFY2(near(box.x() - margins.left(), right - boxRight), qPrintable(where));
        QVERIFY2(near(box.y() - margins.top(), bottom - boxBottom), qPrintable(where));
        const double shape = double(box.width()) / box.height();
        QVERIFY2(std::abs(shape * picture.height() / picture.width() - 1) < 0.005,
                 qPrintable(where));
    }
    // The right way up: the red quarter at the top left.
    const QPoint quarter(box.width() / 4, box.height() / 4);
    QCOMPARE(page.pixel(box.topLeft() + quarter), qRgb(255, 0, 0));
    QCOMPARE(page.pixel(box.bottomRight() - quarter), qRgb(0, 0, 255));
}

void TestPicturePrint::sceneBox_data() {
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<QRectF>("printable");
    QTest::addColumn<PrintSize>("size");
    QTest::addColumn<double>("dotsPerInch");
    QTest::addColumn<QRectF>("box");
    // A portrait page's printable rectangle and a landscape one's, in dots.
    const QRectF portrait(100, 200, 2000, 3000);
    const QRectF landscape(50, 50, 3000, 2000);
    QTest::newRow("wide on portrait: the width limits, centred up and down")
        << QSizeF(400, 300) << portrait << PrintSize::FitPage << 300.0
        << QRectF(100, 950, 2000, 1500);
    QTest::newRow("tall on portrait: the height limits, centred across")
        << QSizeF(300, 600) << portrait << PrintSize::FitPage << 300.0
        << QRectF(350, 200, 1500, 3000);
    QTest::newRow("wide on landscape: the width limits")
        << QSizeF(800, 300) << landscape << PrintSize::FitPage << 300.0
        << QRectF(50, 487.5, 3000, 1125);
    QTest::newRow("tall on landscape: the height limits")
        << QSizeF(300, 400) << landscape << PrintSize::FitPage << 300.0
        << QRectF(800, 50, 1500, 2000);
    QTest::newRow("larger than the page: made smaller")
        << QSizeF(4000, 1000) << QRectF(0, 0, 2000, 2000) << PrintSize::FitPage << 300.0
        << QRectF(0, 750, 2000, 500);
    // 10/3 dots a pixel: the box is not rounded to whole dots.
    QTest::newRow("not rounded to the dot")
        << QSizeF(3, 2) << QRectF(0, 0, 10, 10) << PrintSize::FitPage << 300.0
        << QRectF(0, 5.0 / 3, 10, 20.0 / 3);
    QTest::newRow("the resolution does not matter to a page filled")
        << QSizeF(400, 300) << portrait << PrintSize::FitPage << 1200.0
        << QRectF(100, 950, 2000, 1500);
    // 96 pixels make an inch: 300 dots at 300 dpi, 600 at 600.
    QTest::newRow("actual size at 300 dpi: at the top left")
        << QSizeF(960, 480) << portrait << PrintSize::ActualSize << 300.0
        << QRectF(100, 200, 3000, 1500);
    QTest::newRow("actual size at 600 dpi")
        << QSizeF(960, 480) << landscape << PrintSize::ActualSize << 600.0
        << QRectF(50, 50, 6000, 3000);
    QTest::newRow("actual size, an odd area")
        << QSizeF(1735, 972) << landscape << PrintSize::ActualSize << 300.0
        << QRectF(50, 50, 5421.875, 3037.5);
    QTest::newRow("an empty area: nothing, at the top left")
        << QSizeF(0, 300) << portrait << PrintSize::FitPage << 300.0 << QRectF(100, 200, 0, 0);
}

void TestPicturePrint::sceneBox() {
    QFETCH(QSizeF, area);
    QFETCH(QRectF, printable);
    QFETCH(PrintSize, size);
    QFETCH(double, dotsPerInch);
    QFETCH(QRectF, box);
    const QRectF placed = toolkit::sceneBoxOnPage(area, printable, size, dotsPerInch);
    QCOMPARE(placed, box);
    if (area.isEmpty()) return;
    // Equal units stay equal: one scale both ways.
    QCOMPARE(placed.width() / area.width(), placed.height() / area.height());
    if (size == PrintSize::ActualSize) {
        // A pixel of the area is 0.265 mm on paper, as on a 96-dpi screen.
        const double millimetresAPixel = placed.width() / area.width() / dotsPerInch * 25.4;
        QVERIFY2(std::abs(millimetresAPixel - 0.2646) < 0.0001,
                 qPrintable(QString::number(millimetresAPixel)));
    }
}

void TestPicturePrint::printedScene_data() {
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<PrintSize>("size");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<QString>("pageSize");  // as pdfinfo gives it, in points
    // Where the area comes on the paper, in millimetres from its top left corner; worked
    // out by hand from A4 (210 × 297 mm) and the margins (30 left, 20 top, 10 right,
    // 15 bottom).
    QTest::addColumn<QRectF>("box");
    // 257 × 175 mm printable; 257/800 < 175/400.
    QTest::newRow("wide, on a landscape page: the width limits")
        << QSizeF(800, 400) << PrintSize::FitPage << 1200 << QStringLiteral("842 x 595")
        << QRectF(30, 43.25, 257, 128.5);
    // 170 × 262 mm printable; 262/600 < 170/300.
    QTest::newRow("tall, on a portrait page: the height limits")
        << QSizeF(300, 600) << PrintSize::FitPage << 1200 << QStringLiteral("595 x 842")
        << QRectF(49.5, 20, 131, 262);
    QTest::newRow("a little taller than wide, portrait: the width limits")
        << QSizeF(500, 600) << PrintSize::FitPage << 600 << QStringLiteral("595 x 842")
        << QRectF(30, 49, 170, 204);
    // 400 × 25.4/96 = 105.83 mm, 300 × 25.4/96 = 79.375 mm, at the paper's corner: a PDF
    // file can be printed to its edges.
    QTest::newRow("actual size, 1200 dpi")
        << QSizeF(400, 300) << PrintSize::ActualSize << 1200 << QStringLiteral("842 x 595")
        << QRectF(0, 0, 105.8333, 79.375);
    QTest::newRow("actual size, 300 dpi: the same on paper")
        << QSizeF(400, 300) << PrintSize::ActualSize << 300 << QStringLiteral("842 x 595")
        << QRectF(0, 0, 105.8333, 79.375);
}

// A drawing area printed to a PDF file as the print command prints it, read back by poppler:
// the page's size and orientation, and the figure where the box puts it, at 100 dpi.
void TestPicturePrint::printedScene() {
    QFETCH(QSizeF, area);
    QFETCH(PrintSize, size);
    QFETCH(int, dotsPerInch);
    QFETCH(QString, pageSize);
    QFETCH(QRectF, box);
    if (!havePoppler()) QSKIP("pdfinfo, pdftoppm and pdfimages (poppler-utils) are needed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, output);
    printer.setResolution(dotsPerInch);
    printer.setPageOrientation(toolkit::pageOrientationFor(area.toSize()));
    int calls = 0;
    toolkit::printScene(printer, area, size, [&](QPainter& painter) {
        ++calls;
        paintFigure(painter, area);
    });
    QCOMPARE(calls, 1);
    // The printer is left in the mode it had, for the next job.
    QVERIFY(!printer.fullPage());

    const std::optional<QByteArray> info = runTool(QStringLiteral("pdfinfo"), {output});
    QVERIFY(info);
    const QString facts = QString::fromUtf8(*info);
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
             qPrintable(facts));
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + pageSize +
                                               QStringLiteral(" pts"))),
             qPrintable(facts));

    const double dpi = 100;
    const QImage page = renderedPage(output, int(dpi), folder.path());
    QVERIFY(!page.isNull());
    const double pixelsAMillimetre = dpi / 25.4;
    const double scale = box.width() / area.width();  // millimetres a pixel of the area
    const double height = area.height();
    const QRectF square(box.left() + area.width() / 8 * scale, box.top() + height / 8 * scale,
                        height / 4 * scale, height / 4 * scale);
    const double bandMiddle = box.top() + height * 3 / 4 * scale;
    const double bandThickness = height / 20 * scale;

    const QRectF red = colourBox(page, Qt::red);
    const QRectF blue = colourBox(page, Qt::blue);
    const auto where = [&](const char* what, const QRectF& found, const QRectF& expected) {
        return QStringLiteral("%1 at %2,%3 %4×%5 px, expected %6,%7 %8×%9")
            .arg(QLatin1String(what))
            .arg(found.x())
            .arg(found.y())
            .arg(found.width())
            .arg(found.height())
            .arg(expected.x())
            .arg(expected.y())
            .arg(expected.width())
            .arg(expected.height());
    };
    // An edge may fall anywhere inside a pixel, and A4 is 595 × 842 points in the file,
    // a tenth of a millimetre off: a pixel and a half either way.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1.5; };
    const QRectF squareOnPage(square.topLeft() * pixelsAMillimetre,
                              square.size() * pixelsAMillimetre);
    QVERIFY2(near(red.left(), squareOnPage.left()) && near(red.top(), squareOnPage.top()) &&
                 near(red.right(), squareOnPage.right()) &&
                 near(red.bottom(), squareOnPage.bottom()),
             qPrintable(where("red square", red, squareOnPage)));
    // The band ends at the area's edges, wherever it was drawn to.
    const QRectF bandOnPage(QPointF(box.left(), bandMiddle - bandThickness / 2) * pixelsAMillimetre,
                            QSizeF(box.width(), bandThickness) * pixelsAMillimetre);
    QVERIFY2(near(blue.left(), bandOnPage.left()) && near(blue.right(), bandOnPage.right()) &&
                 near(blue.top(), bandOnPage.top()) && near(blue.bottom(), bandOnPage.bottom()),
             qPrintable(where("blue band", blue, bandOnPage)));
}

// The page holds shapes, not a picture of them: no image in the file, and a hairline (a
// line of no width, which a device draws one of its own dots thick) stays one pixel thick
// when the page is rendered at 150 dpi and at 1200, where a picture made at the printer's
// 300 dpi would be four pixels thick.
void TestPicturePrint::printedSceneIsVectors() {
    if (!havePoppler()) QSKIP("pdfinfo, pdftoppm and pdfimages (poppler-utils) are needed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, output);
    printer.setResolution(300);
    printer.setPageOrientation(QPageLayout::Landscape);
    const QSizeF area(800, 400);
    toolkit::printScene(printer, area, PrintSize::FitPage, [&](QPainter& painter) {
        paintFigure(painter, area);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(QPointF(0, area.height() / 2), QPointF(area.width(), area.height() / 2));
    });

    const std::optional<QByteArray> images =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), output});
    QVERIFY(images);
    // A heading of two lines, then a line for each image.
    QCOMPARE(images->trimmed().split('\n').size(), 2);

    // The rows of black in the page's middle column (which crosses the blue band too).
    const auto hairlineRows = [](const QImage& page) {
        QList<int> rows;
        const int x = page.width() / 2;
        for (int y = 0; y < page.height(); ++y) {
            const QRgb pixel = page.pixel(x, y);
            if (qRed(pixel) < 128 && qGreen(pixel) < 128 && qBlue(pixel) < 128) rows << y;
        }
        return rows;
    };
    const QImage coarse = renderedPage(output, 150, folder.path(), 0, 0, false);
    QVERIFY(!coarse.isNull());
    const QList<int> coarseRows = hairlineRows(coarse);
    QCOMPARE(coarseRows.size(), 1);
    // At 1200 dpi, only a band of rows around the line, eight times as far down.
    const int firstRow = coarseRows.front() * 8 - 40;
    const QImage fine = renderedPage(output, 1200, folder.path(), firstRow, 80, false);
    QVERIFY(!fine.isNull());
    QCOMPARE(fine.height(), 80);
    QCOMPARE(hairlineRows(fine).size(), 1);
}

// A printer that cannot start the job (its file's folder does not exist) raises the error
// with its Arabic text before anything is painted, and is left as it was.
void TestPicturePrint::printerThatCannotStart() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, folder.filePath(QStringLiteral("missing/page.pdf")));
    bool painted = false;
    try {
        toolkit::printScene(printer, QSizeF(400, 300), PrintSize::FitPage,
                            [&](QPainter&) { painted = true; });
        QFAIL("the job started");
    } catch (const toolkit::ToolkitError& error) {
        QCOMPARE(error.text(), error_texts::kPrintingCouldNotStart);
    }
    QVERIFY(!painted);
    QVERIFY(!printer.fullPage());
}

// An exception from the painting ends the job and goes on to the caller as it is.
void TestPicturePrint::errorWhilePaintingReachesTheCaller() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, folder.filePath(QStringLiteral("page.pdf")));
    const QString text = QStringLiteral("قيمة رقمية غير صالحة");
    try {
        toolkit::printScene(printer, QSizeF(400, 300), PrintSize::FitPage,
                            [&](QPainter&) { throw toolkit::ToolkitError(text); });
        QFAIL("no error");
    } catch (const toolkit::ToolkitError& error) {
        QCOMPARE(error.text(), text);
    }
    QVERIFY(!printer.fullPage());
    // The printer is free for the next job.
    int calls = 0;
    toolkit::printScene(printer, QSizeF(400, 300), PrintSize::FitPage, [&](QPainter&) { ++calls; });
    QCOMPARE(calls, 1);
}

void TestPicturePrint::scriptedPreview_data() {
    QTest::addColumn<bool>("printed");
    QTest::newRow("closed without printing") << false;
    QTest::newRow("printed") << true;
}

// The scripted print preview paints the job once either way: on the printer, set up as the
// user would in the print dialog, when it is printed; on pages of its own, with the
// printer's page, when it is closed, and then nothing is written where the printer writes.
void TestPicturePrint::scriptedPreview() {
    QFETCH(bool, printed);
    if (!havePoppler()) QSKIP("pdfinfo, pdftoppm and pdfimages (poppler-utils) are needed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("page.pdf"));
    const QString chosen = folder.filePath(QStringLiteral("chosen.pdf"));
    toolkit::ScriptedDialogs dialogs;
    dialogs.previewAnswers = {printed};
    dialogs.setUpPrinter = [&](QPrinter& printer) { printer.setOutputFileName(chosen); };
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, output);
    printer.setPageOrientation(QPageLayout::Landscape);

    const QSizeF area(800, 400);
    QList<const QPrinter*> paintedOn;
    QList<QPageLayout> layouts;
    const bool answer = dialogs.previewPrint(printer, [&](QPrinter& target) {
        paintedOn << &target;
        layouts << target.pageLayout();
        toolkit::printScene(target, area, PrintSize::FitPage,
                            [&](QPainter& painter) { paintFigure(painter, area); });
    });
    QCOMPARE(answer, printed);
    QCOMPARE(dialogs.previewRequests, 1);
    QCOMPARE(dialogs.printerRequests, 0);
    QCOMPARE(paintedOn.size(), 1);
    QCOMPARE(paintedOn.front() == &printer, printed);
    // The pages of the preview are the printer's: its paper, its turn, its margins.
    QVERIFY(layouts.front().isEquivalentTo(printer.pageLayout()));
    QVERIFY(!QFile::exists(output));
    QCOMPARE(QFile::exists(chosen), printed);
    if (printed) {
        const std::optional<QByteArray> info = runTool(QStringLiteral("pdfinfo"), {chosen});
        QVERIFY(info);
        QVERIFY2(info->contains("842 x 595 pts"), info->constData());
    }
}

QTEST_MAIN(TestPicturePrint)
#include "tst_picture_print.moc"
