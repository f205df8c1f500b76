// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "toolkit/canvas.h"
#include "toolkit/large_image.h"

// Checks that an image from newLargeImage() matches a plain QImage in layout, then paints it
// through a Canvas to see that its memory stays put until a copy shares it.
class TestLargeImage : public QObject {
    Q_OBJECT

private slots:
    void behavesAsAnImageOfItsOwn_data();
    void behavesAsAnImageOfItsOwn();
};

void TestLargeImage::behavesAsAnImageOfItsOwn_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("small") << QSize(40, 30) << QImage::Format_RGB32;
    QTest::newRow("a window's surface") << QSize(796, 752) << QImage::Format_RGB32;
    // 1100 x 1000 pixels of 4 bytes take 4,400,000 bytes, past 4 MiB (4,194,304); the row above
    // takes 2,394,368.
    QTest::newRow("over 4 MB") << QSize(1100, 1000) << QImage::Format_RGB32;
    QTest::newRow("8 bits") << QSize(2000, 1100) << QImage::Format_Indexed8;
}

// Whatever memory holds it, the image has the layout of QImage(size, format), is painted in
// place, and copies of it part when one of them is painted.
void TestLargeImage::behavesAsAnImageOfItsOwn() {
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QImage image = toolkit::newLargeImage(size, format);
    const QImage plain(size, format);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), format);
    QCOMPARE(image.bytesPerLine(), plain.bytesPerLine());
    QCOMPARE(image.devicePixelRatio(), 1.0);
    // The checks below compare colours, and no colour table is set here for the indexed image's
    // pixels to refer to.
    if (format == QImage::Format_Indexed8) return;

    image.fill(Qt::blue);
    // constBits() never detaches, so asking for the address cannot itself move the pixels.
    const uchar* memory = image.constBits();
    toolkit::Canvas canvas(&image);
    canvas.setBrushColor(Qt::yellow);
    canvas.fillRect(10, 10, 20, 20);
    QCOMPARE(image.constBits(), memory);  // painted where it lies
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::blue));

    // The copy shares the pixels until the next fill, which must detach image and leave before
    // blue.
    const QImage before = image;
    canvas.fillRect(0, 0, 5, 5);
    QCOMPARE(before.pixelColor(2, 2), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::yellow));
}

QTEST_MAIN(TestLargeImage)
#include "tst_large_image.moc"
