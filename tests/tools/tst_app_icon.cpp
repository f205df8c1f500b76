// SPDX-License-Identifier: GPL-3.0-or-later

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "desktop/app_icon.h"

namespace {

// Runs the icon-writing tool once into a temporary folder, then checks both the files it left
// there and the icons the desktop library builds in process. The SVG has to equal iconSvg() byte
// for byte, while each PNG is judged by its size, its transparent corners and counts of plate and
// curve pixels. These file tests depend on initTestCase() having filled dir_ first. The window
// icon tests leave that folder alone and compare the library's icons with iconSizes() and with
// each other.
const QColor kPlate(0x1c, 0x3f, 0xb8);
const QColor kCurve(0xff, 0xd6, 0x0a);

QString iconPath(const QTemporaryDir& dir, const QString& folder, const char* extension) {
    return dir.filePath(folder + QStringLiteral("/apps/org.zulvano.Plotter.") +
                        QLatin1String(extension));
}

// How many opaque pixels are close to a colour.
int pixelsNear(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Partly transparent edge pixels are left out. The tolerance is exclusive and per
            // channel: for the plate's red of 28, values from 5 to 51 pass.
            if (c.alpha() == 255 && std::abs(c.red() - colour.red()) < 24 &&
                std::abs(c.green() - colour.green()) < 24 &&
                std::abs(c.blue() - colour.blue()) < 24) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

class TestAppIcon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void svg();
    void pngs_data();
    void pngs();
    void windowIconHasEverySize();
    void iconPaintedOnDemandIsThePaintedOne_data();
    void iconPaintedOnDemandIsThePaintedOne();

private:
    // Lives as long as the test object, so the files written once stay available to the later
    // tests.
    QTemporaryDir dir_;
};

// The tool writes the hicolor folders once for all the tests.
void TestAppIcon::initTestCase() {
    QVERIFY(dir_.isValid());
    QProcess tool;
    tool.start(QStringLiteral(APP_ICON), {dir_.path()});
    // Also false when the tool could not be started. The exit status is compared before the exit
    // code because the code means nothing after a crash.
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("icons.stamp"))));
}

// Well-formed SVG of a 256-unit square, with the plate, the axes and the curve.
void TestAppIcon::svg() {
    QFile file(iconPath(dir_, QStringLiteral("scalable"), "svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), desktop::iconSvg().toUtf8());
    // readAll() left the position at the end; without rewinding, the XML reader would find an
    // empty document.
    file.seek(0);
    QXmlStreamReader xml(&file);
    QStringList elements;
    QStringList strokes;
    while (!xml.atEnd()) {
        // A parse error also makes atEnd() true, so malformed input ends the loop and is caught by
        // the hasError() check below.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        elements << xml.name().toString();
        if (xml.name() == QLatin1String("svg")) {
            QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("http://www.w3.org/2000/svg"));
            QCOMPARE(xml.attributes().value(QLatin1String("viewBox")).toString(),
                     QStringLiteral("0 0 256 256"));
        }
        const QString stroke = xml.attributes().value(QLatin1String("stroke")).toString();
        if (!stroke.isEmpty()) strokes << stroke;
    }
    // Has to come before elements.first(), which needs a non-empty list: a document without a root
    // element is already an error here.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(elements.first(), QStringLiteral("svg"));
    QVERIFY(elements.contains(QStringLiteral("rect")));
    QVERIFY(elements.count(QStringLiteral("path")) >= 3);
    // QColor::name() gives "#ffd60a" in lower case, and the comparison is case-sensitive, so the
    // SVG must spell the stroke the same way.
    QVERIFY(strokes.contains(kCurve.name()));
}

void TestAppIcon::pngs_data() {
    QTest::addColumn<int>("size");
    for (int size : desktop::iconSizes()) QTest::addRow("%dx%d", size, size) << size;
}

// Each PNG is its size, transparent in the plate's rounded corners, and shows the yellow
// curve on the blue plate.
void TestAppIcon::pngs() {
    QFETCH(int, size);
    const QImage image(iconPath(dir_, QStringLiteral("%1x%1").arg(size), "png"));
    // A missing or undecodable file loads as a null image.
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(size - 1, size - 1).alpha(), 0);
    const int plate = pixelsNear(image, kPlate);
    const int curve = pixelsNear(image, kCurve);
    // The limits grow with the size: at 48 the plate needs more than 768 of the 2304 pixels and
    // the curve at least 48.
    QVERIFY2(plate > size * size / 3, qPrintable(QString::number(plate)));
    QVERIFY2(curve >= size, qPrintable(QString::number(curve)));
}

void TestAppIcon::windowIconHasEverySize() {
    const QIcon icon = desktop::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // With equal counts, the containment loop below also rules out extra sizes, as long as
    // iconSizes() has no duplicates.
    QCOMPARE(sizes.size(), qsizetype(desktop::iconSizes().size()));
    for (int size : desktop::iconSizes()) QVERIFY(sizes.contains(QSize(size, size)));
}

// The window's icon, painted when first asked, answers as the icon painted at once: for sizes
// between, below and above the renderings, and in each mode.
void TestAppIcon::iconPaintedOnDemandIsThePaintedOne_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");
    const std::pair<const char*, QIcon::Mode> modes[] = {{"normal", QIcon::Normal},
                                                          {"disabled", QIcon::Disabled},
                                                          {"selected", QIcon::Selected}};
    for (const auto& [name, mode] : modes) {
        for (int size : {8, 16, 20, 22, 30, 48, 100, 256, 300}) {
            // The mode is stored as an int and cast back to QIcon::Mode by the test.
            QTest::addRow("%s %d", name, size) << size << int(mode);
        }
    }
}

void TestAppIcon::iconPaintedOnDemandIsThePaintedOne() {
    QFETCH(int, size);
    QFETCH(int, mode);
    const auto iconMode = QIcon::Mode(mode);
    const QIcon onDemand = desktop::windowIcon();
    const QIcon painted = desktop::paintedWindowIcon();
    // Two null icons would agree in every comparison below, so this keeps the test from passing on
    // nothing.
    QVERIFY(!onDemand.isNull());
    QCOMPARE(onDemand.availableSizes(iconMode), painted.availableSizes(iconMode));
    const QSize asked(size, size);
    QCOMPARE(onDemand.actualSize(asked, iconMode), painted.actualSize(asked, iconMode));
    const QImage wanted = painted.pixmap(asked, iconMode).toImage();
    QCOMPARE(onDemand.pixmap(asked, iconMode).toImage(), wanted);
    // Painted into a rectangle wider than tall, so that it is placed in the middle.
    const auto paintedInto = [&](const QIcon& icon) {
        // When the icon fills the height, seven spare columns cannot be halved evenly, so both
        // icons must also round the offset alike. The fill is needed because a new QImage has
        // undefined contents.
        QImage image(size + 7, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, image.rect(), Qt::AlignCenter, iconMode);
        return image;
    };
    QCOMPARE(paintedInto(onDemand), paintedInto(painted));
}

QTEST_MAIN(TestAppIcon)
#include "tst_app_icon.moc"
