// SPDX-License-Identifier: GPL-3.0-or-later

// The file menu's sharing items in the window: the picture copied to the clipboard, an
// export at the size chosen for its kind of file, and a lesson saved and opened again into
// the same curves, frame and pixels.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

#include "drawing_fixture.h"
#include "plotting/drawing_session.h"
#include "sharing/graph_picture.h"
#include "toolkit/simple_combo.h"

namespace {

void trigger(FormFixture& f, const char* name) {
    QAction* action = f.find<QAction>(name);
    QVERIFY(action);
    action->trigger();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The viewBox of an SVG file's root element.
QString svgViewBox(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("svg")) {
            return xml.attributes().value(QLatin1String("viewBox")).toString();
        }
    }
    return QString();
}

// The width and height of a PDF's first page in points, from its MediaBox (Qt writes the
// page objects uncompressed).
QSizeF pdfPageSize(const QByteArray& pdf) {
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox \\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch m = mediaBox.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The size an export of the file has: the SVG's viewBox, the PDF's page in points, the
// PNG's pixels; empty when there is no such file.
QString exportedSize(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    if (bytes.isEmpty()) return QString();
    if (path.endsWith(QLatin1String(".svg"))) return svgViewBox(bytes);
    if (path.endsWith(QLatin1String(".pdf"))) {
        const QSizeF page = pdfPageSize(bytes);
        return QStringLiteral("%1 x %2 pt")
            .arg(std::lround(page.width()))
            .arg(std::lround(page.height()));
    }
    const QImage png = QImage::fromData(bytes, "PNG");
    return QStringLiteral("%1 x %2 px").arg(png.width()).arg(png.height());
}

}  // namespace

class TestSharingWindow : public QObject {
    Q_OBJECT

private slots:
    void copyPutsTheAreaOnTheClipboard();
    void exportAsksTheSizeItsFileCanHave_data();
    void exportAsksTheSizeItsFileCanHave();
    void exportProposesTheLastSize();
    void lessonRoundTrip();
};

void TestSharingWindow::copyPutsTheAreaOnTheClipboard() {
    FormFixture f;
    window::TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    form.DrawBtnClick();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY2(data->hasImage(), qPrintable(data->formats().join(QLatin1Char(' '))));
    const QImage copied = QGuiApplication::clipboard()->image();
    const plotting::GraphFrame& frame = form.session().frame();
    QCOMPARE(copied.size(), QSize(frame.AreaWidth, frame.AreaHeight));
    // The curve and the frame are in it, as the window shows them.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32).pixel(frame.OriginX + 10, frame.OriginY),
             form.session().windowImage().pixel(frame.OriginX + 10, frame.OriginY));
}

// The window with a drawing area 600 pixels wide, after a draw. The area's height is what
// the window leaves it, read back by the tests.
void openDrawnWindow(FormFixture& f) {
    drawing::openWorkingWindow(f, QSize(600 + drawing::kPanelWidth, 480));
    if (QTest::currentTestFailed()) return;
    f.form->DrawBtnClick();
}

using SizeAnswer = std::optional<toolkit::ExportSizeChoice>;
Q_DECLARE_METATYPE(SizeAnswer)

void TestSharingWindow::exportAsksTheSizeItsFileCanHave_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<SizeAnswer>("answer");
    // Whether the size is asked, in which unit (0 cm, 1 pixels).
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("unit");
    // The export's size, its height as %1: the area's height times heightScale, rounded;
    // empty for no file.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("heightScale");
    const SizeAnswer area = toolkit::ExportSizeChoice{};
    // An SVG has one size only: one user unit a pixel of the area.
    QTest::newRow("svg is not asked")
        << "graph.svg" << SizeAnswer() << false << 0 << "0 0 600 %1" << 1.0;
    // At the area's size a pixel is a 96th of an inch, 0.75 points.
    QTest::newRow("pdf at the area's size")
        << "graph.pdf" << area << true << 0 << "450 x %1 pt" << 0.75;
    // 10 cm are 283.46 points.
    QTest::newRow("pdf on paper 10 cm wide")
        << "graph.pdf" << SizeAnswer(toolkit::ExportSizeChoice{10.0}) << true << 0 << "283 x %1 pt"
        << 283.46 / 600;
    QTest::newRow("png at the area's size")
        << "graph.png" << area << true << 1 << "600 x %1 px" << 1.0;
    QTest::newRow("png 1200 wide") << "graph.PNG" << SizeAnswer(toolkit::ExportSizeChoice{1200.0})
                                   << true << 1 << "1200 x %1 px" << 2.0;
    QTest::newRow("pdf cancelled") << "graph.pdf" << SizeAnswer() << true << 0 << "" << 0.0;
    QTest::newRow("png cancelled") << "graph.png" << SizeAnswer() << true << 1 << "" << 0.0;
}

void TestSharingWindow::exportAsksTheSizeItsFileCanHave() {
    QFETCH(QString, name);
    QFETCH(SizeAnswer, answer);
    QFETCH(bool, asked);
    QFETCH(int, unit);
    QFETCH(QString, expected);
    QFETCH(double, heightScale);
    FormFixture f;
    openDrawnWindow(f);
    if (QTest::currentTestFailed()) return;
    const int height = f.form->session().frame().AreaHeight;
    const QString path = f.path(name);
    f.dialogs.saveAnswers.push_back(path);
    f.dialogs.exportSizeAnswers.push_back(answer);
    trigger(f, "ExportM");
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.value(0).text));

    QCOMPARE(f.dialogs.exportSizeRequests.size(), asked ? 1 : 0);
    if (asked) {
        const toolkit::ExportSizeRequest& request = f.dialogs.exportSizeRequests.front();
        QCOMPARE(request.areaSize, QSize(600, height));
        if (unit == 0) {
            QCOMPARE(request.unit, toolkit::ExportWidthUnit::Centimetres);
            QCOMPARE(request.minimum, sharing::kMinimumPaperWidthCm);
            QCOMPARE(request.maximum, sharing::kMaximumPaperWidthCm);
        } else {
            QCOMPARE(request.unit, toolkit::ExportWidthUnit::Pixels);
            QCOMPARE(request.minimum, double(sharing::kMinimumPixelWidth));
            QCOMPARE(request.maximum, double(sharing::kMaximumPixelWidth));
        }
        QVERIFY(request.width >= request.minimum && request.width <= request.maximum);
        QVERIFY(!request.widthChosen);  // the area's size comes chosen the first time
    }
    const QString size =
        expected.isEmpty() ? QString() : expected.arg(std::lround(height * heightScale));
    QCOMPARE(exportedSize(path), size);
}

// The next export of the same kind proposes the width and the choice made last; one of
// another kind keeps its own; an answer outside the limits is held to them.
void TestSharingWindow::exportProposesTheLastSize() {
    FormFixture f;
    openDrawnWindow(f);
    if (QTest::currentTestFailed()) return;
    const auto exportAs = [&](const QString& name, SizeAnswer answer) {
        f.dialogs.saveAnswers.push_back(f.path(name));
        f.dialogs.exportSizeAnswers.push_back(answer);
        trigger(f, "ExportM");
    };
    exportAs(QStringLiteral("a.png"), toolkit::ExportSizeChoice{1500.0});
    exportAs(QStringLiteral("b.pdf"), toolkit::ExportSizeChoice{12.5});
    exportAs(QStringLiteral("c.png"), toolkit::ExportSizeChoice{3.0});
    exportAs(QStringLiteral("d.png"), toolkit::ExportSizeChoice{});
    exportAs(QStringLiteral("e.pdf"), SizeAnswer());
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.value(0).text));
    const QList<toolkit::ExportSizeRequest>& asked = f.dialogs.exportSizeRequests;
    QCOMPARE(asked.size(), 5);
    QCOMPARE(asked[2].width, 1500.0);
    QVERIFY(asked[2].widthChosen);
    QCOMPARE(asked[3].width, double(sharing::kMinimumPixelWidth));
    QVERIFY(asked[3].widthChosen);
    QCOMPARE(asked[4].width, 12.5);
    QVERIFY(asked[4].widthChosen);
    QCOMPARE(QImage(f.path(QStringLiteral("c.png"))).width(), sharing::kMinimumPixelWidth);
    QCOMPARE(QImage(f.path(QStringLiteral("d.png"))).width(), 600);
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("e.pdf"))));
}

void TestSharingWindow::lessonRoundTrip() {
    FormFixture f;
    window::TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    auto* edit = f.find<toolkit::SimpleComboBox>("FuncList1");
    QVERIFY(edit);
    form.DrawBtnClick();  // the start formula
    f.find<QCheckBox>("IsClearBtn")->click();  // add the next curves
    for (const char* typed : {"س^2-2", "1\\س"}) {
        // The last curve in the standard arithmetic, the others in the first version's.
        if (QString::fromUtf8(typed) == QStringLiteral("1\\س")) trigger(f, "LegacyArithmeticM");
        edit->setText(QString::fromUtf8(typed));
        form.DrawBtnClick();
    }
    QCOMPARE(form.session().curves().size(), std::size_t(3));
    const auto curves = form.session().curves();
    QCOMPARE(curves[0].arithmetic, formula::Arithmetic::Legacy);
    QCOMPARE(curves[2].arithmetic, formula::Arithmetic::Standard);
    const plotting::GraphFrame frame = form.session().frame();
    const QImage picture = drawing::windowCanvas(f).copy();

    f.dialogs.saveAnswers.push_back(f.path(QStringLiteral("three.zulvano")));
    trigger(f, "SaveLessonM");
    QVERIFY(QFileInfo::exists(f.path(QStringLiteral("three.zulvano"))));

    FormFixture g;
    window::TFuncForm& other = g.createAndShow();
    QTest::mouseClick(g.find<QPushButton>("OkBtn"), Qt::LeftButton);
    g.dialogs.openAnswers.push_back(f.path(QStringLiteral("three.zulvano")));
    trigger(g, "OpenLessonM");
    QVERIFY2(g.dialogs.messages.isEmpty(), qPrintable(g.dialogs.messages.value(0).text));
    QCOMPARE(other.session().curves().size(), std::size_t(3));
    for (std::size_t i = 0; i < curves.size(); ++i) {
        QCOMPARE(other.session().curves()[i].typed, curves[i].typed);
        QCOMPARE(other.session().curves()[i].line, curves[i].line);
        QCOMPARE(other.session().curves()[i].arithmetic, curves[i].arithmetic);
    }
    QCOMPARE(other.session().frame().OriginX, frame.OriginX);
    QCOMPARE(other.session().frame().UnitX, frame.UnitX);
    QCOMPARE(other.session().frame().LineColor, frame.LineColor);
    QCOMPARE(drawing::windowCanvas(g), picture);
}

QTEST_MAIN(TestSharingWindow)
#include "tst_sharing_window.moc"
