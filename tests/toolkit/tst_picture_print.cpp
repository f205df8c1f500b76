// SPDX-License-Identifier: GPL-3.0-or-later

// Printing a picture: where it goes on the page, and the page a PDF printer makes of it.
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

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

}  // namespace

class TestPicturePrint : public QObject {
    Q_OBJECT

private slots:
    void boxOnPage_data();
    void boxOnPage();
    void printedPage_data();
    void printedPage();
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

QTEST_MAIN(TestPicturePrint)
#include "tst_picture_print.moc"
