// SPDX-License-Identifier: GPL-3.0-or-later

#include <QPainter>
#include <QTest>

#include "plotting/drawing_area.h"

namespace {

// An indexed picture with a pattern of `colours` colours; `used` of them in its table (the
// other indices fall past the table's end).
QImage indexedPicture(QSize size, int colours, int used) {
    QImage picture(size, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < used; ++i) table.append(qRgb(i * 37 % 256, i * 91 % 256, 255 - i * 13 % 256));
    picture.setColorTable(table);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, uint((x * 3 + y * 7) % colours));
    }
    return picture;
}

QImage noisyRgb32(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 11 % 256, y * 5 % 256, (x ^ y) % 256));
    }
    return image;
}

}  // namespace

class TestDrawingArea : public QObject {
    Q_OBJECT

private slots:
    void resizedWindowImageShowsPictureUnderWhatItHad_data();
    void resizedWindowImageShowsPictureUnderWhatItHad();
};

void TestDrawingArea::resizedWindowImageShowsPictureUnderWhatItHad_data() {
    QTest::addColumn<QImage>("current");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage>("picture");

    const QImage title = indexedPicture(QSize(61, 49), 16, 16);
    QTest::newRow("indexed, area larger") << QImage() << QSize(80, 70) << title;
    QTest::newRow("indexed, area smaller") << QImage() << QSize(40, 30) << title;
    QTest::newRow("indexed, under a smaller image") << noisyRgb32(QSize(30, 60)) << QSize(80, 70) << title;
    QTest::newRow("indexed, under a larger image") << noisyRgb32(QSize(90, 20)) << QSize(80, 70) << title;
    QTest::newRow("indices past the table") << QImage() << QSize(70, 50) << indexedPicture(QSize(61, 49), 16, 5);
    QTest::newRow("no table") << QImage() << QSize(70, 50) << indexedPicture(QSize(61, 49), 256, 0);
    QImage translucent = title;
    translucent.setColor(3, qRgba(200, 10, 10, 128));
    QTest::newRow("translucent colour") << QImage() << QSize(70, 50) << translucent;
    QTest::newRow("32-bit picture") << QImage() << QSize(70, 50) << noisyRgb32(QSize(61, 49));
    QTest::newRow("no picture") << noisyRgb32(QSize(30, 20)) << QSize(70, 50) << QImage();
}

// The window image at a new size: the background, the picture over it where it reaches, what
// the image had over both, each pixel copied as it is. An indexed picture shows the colours
// QImage's own conversion gives it.
void TestDrawingArea::resizedWindowImageShowsPictureUnderWhatItHad() {
    QFETCH(QImage, current);
    QFETCH(QSize, size);
    QFETCH(QImage, picture);
    const QColor background(10, 200, 30);

    QImage expected(size, QImage::Format_RGB32);
    expected.fill(background);
    {
        QPainter painter(&expected);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (!picture.isNull()) painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_ARGB32));
        if (!current.isNull()) painter.drawImage(0, 0, current);
    }
    const QImage resized = plotting::ResizedWindowImage(current, size, picture, background);
    QCOMPARE(resized.format(), QImage::Format_RGB32);
    QCOMPARE(resized, expected);
}

QTEST_MAIN(TestDrawingArea)
#include "tst_drawing_area.moc"
