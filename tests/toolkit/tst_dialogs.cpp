// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tests/support/free_display.h"
#include "tests/support/scripted_dialogs.h"
#include "toolkit/application.h"
#include "toolkit/error.h"
#include "toolkit/export_size_dialog.h"
#include "toolkit/handler_guard.h"
#include "toolkit/qt_dialogs.h"

using namespace toolkit;

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void arabicSetUp();
    void styleIconsAreTheBaseStylesIcons_data();
    void styleIconsAreTheBaseStylesIcons();
    void displayProblem_data();
    void displayProblem();
    void displayWithAServerIsNoProblem();
    void guardShowsStandardErrorBox_data();
    void guardShowsStandardErrorBox();
    void guardLetsTheProgramGoOn();
    void errorMessageDialog();
    void qtMessageBoxIsArabicAndAnswers();
    void qtPrintPreviewShowsTheJob();
    void qtPrintPreviewAnswers_data();
    void qtPrintPreviewAnswers();
    void exportSizeDialogAnswers_data();
    void exportSizeDialogAnswers();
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

// The application's style hands out its standard icons unmade, so that nothing is read
// before they are drawn; drawn, they are the base style's own, in every state.
void TestDialogs::styleIconsAreTheBaseStylesIcons_data() {
    QTest::addColumn<QStyle::StandardPixmap>("which");
    QTest::newRow("ok") << QStyle::SP_DialogOkButton;
    QTest::newRow("yes") << QStyle::SP_DialogYesButton;
    QTest::newRow("stop") << QStyle::SP_BrowserStop;
    QTest::newRow("menu bar extension") << QStyle::SP_ToolBarHorizontalExtensionButton;
    QTest::newRow("arrow back") << QStyle::SP_ArrowBack;
}

void TestDialogs::styleIconsAreTheBaseStylesIcons() {
    QFETCH(QStyle::StandardPixmap, which);
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(style);
    // Asked without an option (the application's direction, right to left), and with an
    // option of either direction.
    QStyleOption leftToRight;
    leftToRight.direction = Qt::LeftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (const QStyleOption* option : {static_cast<const QStyleOption*>(nullptr),
                                       static_cast<const QStyleOption*>(&leftToRight),
                                       static_cast<const QStyleOption*>(&rightToLeft)}) {
        const QIcon icon = style->standardIcon(which, option);
        const QIcon base = style->baseStyle()->standardIcon(which, option);
        QVERIFY(!icon.isNull());
        QVERIFY(!base.isNull());
        QCOMPARE(icon.availableSizes(), base.availableSizes());
        for (const int side : {16, 24, 32}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QImage drawn = icon.pixmap(QSize(side, side), 1.0, mode).toImage();
                QVERIFY(!drawn.isNull());
                QCOMPARE(drawn, base.pixmap(QSize(side, side), 1.0, mode).toImage());
                QCOMPARE(icon.actualSize(QSize(side, side), mode), base.actualSize(QSize(side, side), mode));
            }
        }
        // A copy draws the same.
        const QIcon copy = icon;
        QCOMPARE(copy.pixmap(16).toImage(), base.pixmap(16).toImage());
    }
    // The arrows point the other way from one direction to the other.
    if (which == QStyle::SP_ArrowBack) {
        QVERIFY(style->standardIcon(which, &leftToRight).pixmap(16).toImage() !=
                style->standardIcon(which, &rightToLeft).pixmap(16).toImage());
    }
}

namespace {

// The environment variables Qt chooses its platform and display by, set for the lifetime of
// this object (an empty value unsets one) and put back afterwards.
class DisplayEnvironment {
public:
    explicit DisplayEnvironment(const QList<QByteArray>& values) {
        for (int i = 0; i < kNames.size(); ++i) {
            saved_ << (qEnvironmentVariableIsSet(kNames[i]) ? qgetenv(kNames[i]) : QByteArray());
            set(kNames[i], values.value(i));
        }
    }
    ~DisplayEnvironment() {
        for (int i = 0; i < kNames.size(); ++i) set(kNames[i], saved_[i]);
    }
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

    static inline const QList<const char*> kNames = {"QT_QPA_PLATFORM", "DISPLAY",
                                                     "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};

private:
    static void set(const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    QList<QByteArray> saved_;
};

QString problemWith(const QStringList& arguments) {
    QList<QByteArray> storage{"zulvano"};
    for (const QString& argument : arguments) storage << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return toolkit::displayProblem(static_cast<int>(storage.size()), argv.data());
}

QString cannotOpen(const QString& display) {
    return QStringLiteral("لا يمكن فتح الشاشة (DISPLAY=%1) / cannot open the display").arg(display);
}

}  // namespace

void TestDialogs::displayProblem_data() {
    // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE; null: unset.
    QTest::addColumn<QList<QByteArray>>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");

    const QString nobody = free_display::find();
    QVERIFY(!nobody.isEmpty());
    const QByteArray none;
    const QByteArray at = nobody.toLatin1();

    QTest::newRow("nothing set") << QList<QByteArray>{none, none, none, none} << QStringList()
                                 << cannotOpen(QString());
    QTest::newRow("no server at DISPLAY")
        << QList<QByteArray>{none, at, none, none} << QStringList() << cannotOpen(nobody);
    QTest::newRow("xcb chosen, no server at DISPLAY")
        << QList<QByteArray>{"xcb", at, none, none} << QStringList() << cannotOpen(nobody);
    QTest::newRow("xcb first of two, no server")
        << QList<QByteArray>{"xcb;offscreen", at, none, none} << QStringList()
        << cannotOpen(nobody);
    QTest::newRow("-display names a display without a server")
        << QList<QByteArray>{none, none, none, none} << QStringList{"-display", nobody}
        << cannotOpen(nobody);
    QTest::newRow("--platform xcb on the command line")
        << QList<QByteArray>{"offscreen", at, none, none} << QStringList{"--platform", "xcb"}
        << cannotOpen(nobody);
    // Left to Qt: another platform, or a Wayland session, which needs no X display.
    QTest::newRow("Wayland display") << QList<QByteArray>{none, at, "wayland-0", none}
                                     << QStringList() << QString();
    QTest::newRow("Wayland session") << QList<QByteArray>{none, none, none, "wayland"}
                                     << QStringList() << QString();
    QTest::newRow("offscreen chosen") << QList<QByteArray>{"offscreen", none, none, none}
                                      << QStringList() << QString();
    QTest::newRow("-platform offscreen on the command line")
        << QList<QByteArray>{none, at, none, none} << QStringList{"-platform", "offscreen"}
        << QString();
}

void TestDialogs::displayProblem() {
    QFETCH(QList<QByteArray>, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    const DisplayEnvironment set(environment);
    QCOMPARE(problemWith(arguments), problem);
}

// An X server that answers (Xvfb, from Debian's xvfb): its display is no problem.
void TestDialogs::displayWithAServerIsNoProblem() {
    const QString display = free_display::find(free_display::kForAServer);
    QProcess server;
    // -noreset: by default the server resets when its last client leaves, and a connection
    // made during the reset (the second check below, on a busy machine) is refused.
    server.start(QStringLiteral("Xvfb"),
                 {display, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server.waitForStarted()) QSKIP("Xvfb is not installed (Debian's xvfb)");
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display.mid(1));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || server.state() == QProcess::NotRunning, 20000);
    QVERIFY2(server.state() == QProcess::Running, server.readAllStandardError().constData());

    {
        const DisplayEnvironment set({QByteArray(), display.toLatin1(), QByteArray(), QByteArray()});
        QCOMPARE(problemWith({}), QString());
        QCOMPARE(problemWith({QStringLiteral("-display"), display}), QString());
    }
    server.terminate();
    QVERIFY(server.waitForFinished(20000));
}

void TestDialogs::guardShowsStandardErrorBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("toolkit error") << 0 << QStringLiteral("Invalid numeric input.");
    QTest::newRow("any standard error") << 1 << QStringLiteral("ملف الصورة تالف أو ناقص");
    QTest::newRow("text with its own full stop") << 2 << QStringLiteral("Disk full.");
    QTest::newRow("something else thrown") << 3 << QStringLiteral("خطأ غير معروف");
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
                throw std::runtime_error("ملف الصورة تالف أو ناقص");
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

namespace {

// The print preview on the screen, if one is.
QPrintPreviewDialog* shownPreview() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// A page to recognise: red over the top left quarter of what the printer prints.
void paintMarkedPage(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) throw ToolkitError(QStringLiteral("تعذر بدء الطباعة"));
    const QRect page = painter.viewport();
    painter.fillRect(QRect(page.topLeft(), page.size() / 2), Qt::red);
}

// The smallest rectangle holding the pixels of a colour.
QRect boxOf(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

// The preview of a landscape job, shown offscreen and looked at before it is closed: a
// right-to-left dialog in Arabic, large enough to read the page and no larger than the
// screen, showing the one page the job paints the right way round (the page is not mirrored
// with the dialog). Closed, nothing reaches the printer.
void TestDialogs::qtPrintPreviewShowsTheJob() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    printer.setPageOrientation(QPageLayout::Landscape);
    QList<QPrinter*> paintedOn;
    bool found = false;
    bool rightToLeft = false;
    int pages = -1;
    QString title;
    QStringList tips;
    QImage shown;
    QRect geometry;
    QTimer::singleShot(0, [&] {
        QPrintPreviewDialog* dialog = shownPreview();
        if (!dialog) return;
        found = true;
        rightToLeft = dialog->isRightToLeft();
        title = dialog->windowTitle();
        geometry = dialog->geometry();
        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
            pages = preview->pageCount();
            shown = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        for (const QToolBar* bar : dialog->findChildren<QToolBar*>()) {
            for (const QAction* action : bar->actions()) {
                if (!action->text().isEmpty()) tips << action->toolTip();
            }
        }
        dialog->reject();
    });
    QtDialogs dialogs;
    const bool printed = dialogs.previewPrint(printer, [&](QPrinter& target) {
        paintedOn << &target;
        paintMarkedPage(target);
    });
    QVERIFY(found);
    QVERIFY(!printed);
    QVERIFY(rightToLeft);
    QCOMPARE(title, QStringLiteral("معاينة الطّباعة"));
    // Every button of the tool bar: fit, zoom, turn the page, go through the pages, set the
    // page up, print.
    QVERIFY(tips.size() >= 10);
    for (const QString& tip : tips) {
        QVERIFY2(!tip.isEmpty() && tip.front().script() == QChar::Script_Arabic, qPrintable(tip));
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(geometry) && geometry.width() >= screen.width() / 2 &&
                 geometry.height() >= screen.height() / 2,
             qPrintable(QStringLiteral("%1×%2 on a screen of %3×%4")
                            .arg(geometry.width())
                            .arg(geometry.height())
                            .arg(screen.width())
                            .arg(screen.height())));

    // The job was painted once, on the printer (in the preview's hands), and shows as one
    // landscape page with the red quarter at its top left.
    QCOMPARE(paintedOn.size(), 1);
    QCOMPARE(paintedOn.front(), &printer);
    QCOMPARE(pages, 1);
    const QRect page = boxOf(shown, qRgb(255, 255, 255));
    const QRect red = boxOf(shown, qRgb(255, 0, 0));
    QVERIFY(page.width() > page.height());
    QVERIFY(!red.isEmpty() && page.contains(red));
    QVERIFY(red.center().x() < page.center().x() && red.center().y() < page.center().y());
    QVERIFY(!QFile::exists(output));
}

void TestDialogs::qtPrintPreviewAnswers_data() {
    // What the user does: "close" the preview, "print" (and accept the print dialog), or
    // nothing at all.
    QTest::addColumn<QString>("action");
    // Which call of the paint raises an error (the first paints the preview's pages, the
    // second the printer); 0 for none.
    QTest::addColumn<int>("failingCall");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<int>("calls");
    QTest::newRow("closed") << "close" << 0 << false << 1;
    QTest::newRow("printed") << "print" << 0 << true << 2;
    QTest::newRow("the preview's pages fail: closed by itself") << "" << 1 << false << 1;
    QTest::newRow("the printer fails") << "print" << 2 << false << 2;
}

// The answer of the preview for each way it ends. An error raised by the paint, on the
// preview's pages or on the printer, closes the preview and comes out of previewPrint once
// it has returned, with the printer left ready for another job.
void TestDialogs::qtPrintPreviewAnswers() {
    QFETCH(QString, action);
    QFETCH(int, failingCall);
    QFETCH(bool, printed);
    QFETCH(int, calls);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);

    bool printDialogAccepted = false;
    QTimer::singleShot(0, [&] {
        QPrintPreviewDialog* dialog = shownPreview();
        if (!dialog) return;
        if (action == QLatin1String("close")) dialog->reject();
        if (action != QLatin1String("print")) return;
        // The print button asks for the printer first, in a dialog of its own.
        QTimer::singleShot(0, [&] {
            auto* choice = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!choice) return;
            printDialogAccepted = true;
            choice->accept();
        });
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* button : dialog->findChildren<QAction*>()) {
            if (button->text() == print) button->trigger();
        }
    });
    // Closes a preview left open, so that a preview which does not close fails the test
    // rather than holding it up.
    bool leftOpen = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QPrintPreviewDialog* dialog = shownPreview()) {
            leftOpen = true;
            dialog->reject();
        }
    });
    guard.start(30000);

    const QString failure = QStringLiteral("تعذر بدء الطباعة");
    int called = 0;
    std::optional<bool> answer;
    QString raised;
    try {
        answer = QtDialogs().previewPrint(printer, [&](QPrinter& target) {
            if (++called == failingCall) throw ToolkitError(failure);
            paintMarkedPage(target);
        });
    } catch (const ToolkitError& error) {
        raised = error.text();
    }
    QVERIFY(!leftOpen);
    QCOMPARE(called, calls);
    QCOMPARE(printDialogAccepted, action == QLatin1String("print"));
    if (failingCall == 0) {
        QCOMPARE(answer, std::optional(printed));
        QVERIFY(raised.isEmpty());
    } else {
        QCOMPARE(answer, std::nullopt);
        QCOMPARE(raised, failure);
    }
    QCOMPARE(QFile::exists(output), printed);
    if (printed) {
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
    }
    // The printer is the caller's again, out of the preview's hands: a job printed on it now
    // is written to its file.
    QFile::remove(output);
    paintMarkedPage(printer);
    QVERIFY(QFile::exists(output));
}

using SizeAnswer = std::optional<ExportSizeChoice>;

void TestDialogs::exportSizeDialogAnswers_data() {
    QTest::addColumn<int>("unit");  // 0 centimetres, 1 pixels
    QTest::addColumn<bool>("widthChosen");
    // What the user does: "ok", "width" (chooses a width, 12.5 cm or 1000 pixels, and OK), "area"
    // (chooses the area's size and OK), "cancel".
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("answered");  // -1 for the area's size, 0 for cancelled
    // The height the dialog shows for the width it holds when answered.
    QTest::addColumn<QString>("height");
    QTest::newRow("pixels, the area's size as proposed") << 1 << false << "ok" << -1.0 << "1200";
    QTest::newRow("pixels, a width") << 1 << false << "width" << 1000.0 << "750";
    QTest::newRow("centimetres, the width proposed") << 0 << true << "ok" << 16.0 << "12.0";
    QTest::newRow("centimetres, a width") << 0 << false << "width" << 12.5 << "9.4";
    QTest::newRow("centimetres, the area after a width") << 0 << true << "area" << -1.0 << "12.0";
    QTest::newRow("cancelled") << 1 << true << "cancel" << 0.0 << "1200";
}

// The dialog over an area of 400 x 300: its Arabic texts, the width's limits and the height
// that follows it, and the answer for each way of closing it.
void TestDialogs::exportSizeDialogAnswers() {
    QFETCH(int, unit);
    QFETCH(bool, widthChosen);
    QFETCH(QString, action);
    QFETCH(double, answered);
    QFETCH(QString, height);
    ExportSizeRequest request;
    request.unit = unit == 0 ? ExportWidthUnit::Centimetres : ExportWidthUnit::Pixels;
    request.areaSize = QSize(400, 300);
    request.width = unit == 0 ? 16.0 : 1600.0;
    request.widthChosen = widthChosen;
    request.minimum = unit == 0 ? 2.0 : 16.0;
    request.maximum = unit == 0 ? 100.0 : 8000.0;

    QtDialogs dialogs;
    QStringList texts;
    QString shownHeight;
    bool boxEnabledWithArea = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportSizeDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* area = dialog->findChild<QRadioButton*>(QStringLiteral("AreaSizeChoice"));
        auto* width = dialog->findChild<QRadioButton*>(QStringLiteral("WidthChoice"));
        auto* box = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("WidthBox"));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("HeightLabel"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!area || !width || !box || !label || !buttons) return;
        texts << dialog->windowTitle() << area->text() << width->text() << label->text();
        QCOMPARE(box->minimum(), request.minimum);
        QCOMPARE(box->maximum(), request.maximum);
        QCOMPARE(width->isChecked(), widthChosen);
        if (action == QLatin1String("width")) {
            QTest::mouseClick(width, Qt::LeftButton);
            box->setValue(unit == 0 ? 12.5 : 1000.0);
        } else if (action == QLatin1String("area")) {
            QTest::mouseClick(area, Qt::LeftButton);
        }
        boxEnabledWithArea = area->isChecked() && box->isEnabled();
        shownHeight = label->text();
        QTest::mouseClick(
            buttons->button(action == QLatin1String("cancel") ? QDialogButtonBox::Cancel
                                                              : QDialogButtonBox::Ok),
            Qt::LeftButton);
    });
    const SizeAnswer answer = dialogs.chooseExportSize(request);
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts[0], QStringLiteral("تصدير"));
    for (const QString& text : texts) {
        QVERIFY2(!text.isEmpty() && text.front().script() == QChar::Script_Arabic,
                 qPrintable(text));
    }
    // The area's size is named in the caption of its choice.
    QVERIFY2(texts[1].contains(QLatin1String("400")) && texts[1].contains(QLatin1String("300")),
             qPrintable(texts[1]));
    QVERIFY(!boxEnabledWithArea);
    QVERIFY2(shownHeight.contains(QLatin1Char(' ') + height + QLatin1Char(' ')),
             qPrintable(shownHeight));
    if (answered == 0.0) {
        QCOMPARE(answer, std::nullopt);
    } else if (answered < 0) {
        QVERIFY(answer.has_value());
        QCOMPARE(answer->width, std::nullopt);
    } else {
        QVERIFY(answer.has_value());
        QCOMPARE(answer->width, std::optional(answered));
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
