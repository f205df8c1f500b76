#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "tests/support/scripted_dialogs.h"
#include "toolkit/application.h"
#include "toolkit/error.h"
#include "toolkit/handler_guard.h"
#include "toolkit/qt_dialogs.h"

using namespace toolkit;

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void arabicSetUp();
    void missingDisplay_data();
    void missingDisplay();
    void guardShowsStandardErrorBox_data();
    void guardShowsStandardErrorBox();
    void guardLetsTheProgramGoOn();
    void errorMessageDialog();
    void qtMessageBoxIsArabicAndAnswers();
    void filterInQtForm_data();
    void filterInQtForm();
};

void TestDialogs::initTestCase() {
    QVERIFY(setUpArabicApplication(*qApp));
}

void TestDialogs::arabicSetUp() {
    // No display name: Qt would append it to every window title in Latin letters.
    QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    QCOMPARE(QApplication::applicationName(), QStringLiteral("zulvano"));
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(QLocale().language(), QLocale::Arabic);
    // Qt's own buttons speak Arabic.
    const QString ok = QCoreApplication::translate("QPlatformTheme", "OK");
    QVERIFY2(ok != QLatin1String("OK"), qPrintable(ok));
    QVERIFY(ok.front().script() == QChar::Script_Arabic);
    // "&" letters are not underlined: the underline would break the joining of the letters.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut), 0);
}

void TestDialogs::missingDisplay_data() {
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<bool>("missing");
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << true;
    QTest::newRow("X11") << QByteArray() << QByteArray(":0") << QByteArray() << false;
    QTest::newRow("Wayland") << QByteArray() << QByteArray() << QByteArray("wayland-0") << false;
    QTest::newRow("platform chosen")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << false;
}

void TestDialogs::missingDisplay() {
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(bool, missing);
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                                qgetenv("WAYLAND_DISPLAY")};
    const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    const QByteArray values[] = {platform, display, wayland};
    for (int i = 0; i < 3; ++i) {
        if (values[i].isEmpty()) {
            qunsetenv(names[i]);
        } else {
            qputenv(names[i], values[i]);
        }
    }
    const QString reason = missingDisplayReason();
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isEmpty()) {
            qunsetenv(names[i]);
        } else {
            qputenv(names[i], saved[i]);
        }
    }
    QCOMPARE(!reason.isEmpty(), missing);
    if (missing) QVERIFY(reason.contains(QLatin1String("display")));
}

void TestDialogs::guardShowsStandardErrorBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("toolkit error") << 0 << QStringLiteral("Invalid numeric input.");
    QTest::newRow("any standard error") << 1 << QStringLiteral("Bitmap image is not valid.");
    QTest::newRow("text with its own full stop") << 2 << QStringLiteral("Disk full.");
    QTest::newRow("something else thrown") << 3 << QStringLiteral("Unknown error.");
    // The program's own Arabic sentences are shown as they are.
    QTest::newRow("an Arabic sentence")
        << 4 << QStringLiteral("قيمة رقمية غير صالحة في الملف colors.yyy");
}

void TestDialogs::guardShowsStandardErrorBox() {
    QFETCH(int, kind);
    QFETCH(QString, expectedText);
    ScriptedDialogs dialogs;
    HandlerGuard guard(dialogs);
    bool reachedEnd = false;
    const bool ok = guard.run([&] {
        switch (kind) {
            case 0:
                throw ToolkitError(QStringLiteral("Invalid numeric input"));
            case 1:
                throw std::runtime_error("Bitmap image is not valid");
            case 2:
                throw std::runtime_error("Disk full.");
            case 4:
                throw ToolkitError(QStringLiteral("قيمة رقمية غير صالحة في الملف colors.yyy"));
            default:
                throw 42;
        }
        reachedEnd = true;
    });
    QVERIFY(!ok);
    QVERIFY(!reachedEnd);
    QCOMPARE(dialogs.messages.size(), 1);
    const MessageRequest& box = dialogs.messages.front();
    QCOMPARE(box.title, QStringLiteral("خطأ"));
    QCOMPARE(box.text, expectedText);
    QCOMPARE(box.icon, MessageIcon::Error);
    QCOMPARE(box.buttons, MessageButtons::Ok);
}

void TestDialogs::guardLetsTheProgramGoOn() {
    ScriptedDialogs dialogs;
    HandlerGuard guard(dialogs);
    QVERIFY(!guard.run([] { throw ToolkitError(QStringLiteral("File not found")); }));
    int runs = 0;
    QVERIFY(guard.run([&] { ++runs; }));
    QCOMPARE(runs, 1);
    QCOMPARE(dialogs.messages.size(), 1);
}

void TestDialogs::errorMessageDialog() {
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {DialogResult::Cancel};
    const QString retry = QStringLiteral("خطأ أثناء التخزين! هل أعيد المحاولة؟");
    QCOMPARE(showErrorMessage(dialogs, retry, MessageButtons::OkCancel), DialogResult::Cancel);
    QCOMPARE(showErrorMessage(dialogs, QStringLiteral("خطأ")), DialogResult::Ok);
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("خطأ"));
    QCOMPARE(dialogs.messages[0].text, retry);
    QCOMPARE(dialogs.messages[0].icon, MessageIcon::Error);
    QCOMPARE(dialogs.messages[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(dialogs.messages[1].buttons, MessageButtons::Ok);
}

void TestDialogs::qtMessageBoxIsArabicAndAnswers() {
    QtDialogs dialogs;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttonTexts;
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        found = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons()) buttonTexts << button->text();
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    const DialogResult answer =
        showErrorMessage(dialogs, QStringLiteral("خطأ"), MessageButtons::OkCancel);
    QVERIFY(found);
    QCOMPARE(answer, DialogResult::Cancel);
    QCOMPARE(title, QStringLiteral("خطأ"));
    QCOMPARE(text, QStringLiteral("خطأ"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttonTexts.size(), 2);
    for (QString button : buttonTexts) {
        button.remove(u'&');
        QVERIFY2(!button.isEmpty() && button.front().script() == QChar::Script_Arabic,
                 qPrintable(button));
    }
}

void TestDialogs::filterInQtForm_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("drawings and all files")
        << QStringLiteral("ملفات رسم *.bmp|*.BMP|كل الملفات *.*|*.*")
        << QStringLiteral("ملفات رسم *.bmp (*.BMP *.bmp);;كل الملفات *.* (*)");
    QTest::newRow("one choice") << QStringLiteral("ملفات رسم *.bmp|*.BMP")
                                << QStringLiteral("ملفات رسم *.bmp (*.BMP *.bmp)");
    QTest::newRow("several patterns") << QStringLiteral("Pictures|*.bmp;*.ico")
                                      << QStringLiteral("Pictures (*.bmp *.BMP *.ico *.ICO)");
}

void TestDialogs::filterInQtForm() {
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(toQtFilter(filter), expected);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
