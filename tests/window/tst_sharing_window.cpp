// SPDX-License-Identifier: GPL-3.0-or-later

// The file menu's sharing items in the window: the picture copied to the clipboard, and a
// lesson saved and opened again into the same curves, frame and pixels.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>

#include "form_fixture.h"
#include "plotting/drawing_session.h"
#include "toolkit/simple_combo.h"

namespace {

void trigger(FormFixture& f, const char* name) {
    QAction* action = f.find<QAction>(name);
    QVERIFY(action);
    action->trigger();
}

}  // namespace

class TestSharingWindow : public QObject {
    Q_OBJECT

private slots:
    void copyPutsTheAreaOnTheClipboard();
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

void TestSharingWindow::lessonRoundTrip() {
    FormFixture f;
    window::TFuncForm& form = f.createAndShow();
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    auto* edit = f.find<toolkit::SimpleComboBox>("FuncList1");
    QVERIFY(edit);
    form.DrawBtnClick();  // the start formula
    f.find<QCheckBox>("IsClearBtn")->click();  // add the next curves
    for (const char* typed : {"س^2-2", "1\\س"}) {
        edit->setText(QString::fromUtf8(typed));
        form.DrawBtnClick();
    }
    QCOMPARE(form.session().curves().size(), std::size_t(3));
    const auto curves = form.session().curves();
    const plotting::GraphFrame frame = form.session().frame();
    const QImage picture = form.session().picture();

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
    }
    QCOMPARE(other.session().frame().OriginX, frame.OriginX);
    QCOMPARE(other.session().frame().UnitX, frame.UnitX);
    QCOMPARE(other.session().frame().LineColor, frame.LineColor);
    QCOMPARE(other.session().picture(), picture);
}

QTEST_MAIN(TestSharingWindow)
#include "tst_sharing_window.moc"
