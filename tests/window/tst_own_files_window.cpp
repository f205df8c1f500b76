// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own files, func.yyy and colors.yyy, with something other than a good file
// at their names: a link (to a file, to a pipe, to nothing), a pipe, a folder, a file over
// the size limit, or a colour file that holds no numbers. For each, the window starts as it
// starts without the file, shows at most one box naming the file (a colour file's once the
// window is on the screen, the history's at the first draw command), goes on drawing, and
// leaves everything it refused exactly as it was: nothing read through a link, nothing
// written, replaced or created in its place, not even when the window closes.

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

#include "drawing_fixture.h"
#include "form_fixture.h"
#include "tests/support/planted_paths.h"
#include "toolkit/color_grid.h"

using planted::Kind;
using window::TFuncForm;

Q_DECLARE_METATYPE(planted::Kind)

namespace {

const QString kColors = QStringLiteral("colors.yyy");
const QString kHistory = QStringLiteral("func.yyy");
// Larger than either limit, and sparse: its bytes are never there to be read.
constexpr qint64 kSparseSize = qint64{3} << 30;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray cp1256Line(const char* utf8) {
    const std::string bytes = formula::cp1256FromUtf8(utf8);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) + "\r\n";
}

// What the user sees of the window: its title, and each named control's place, visibility,
// state and text; and the graph frame FormCreate set up. The colour grid's marks are not in
// it: they are what the colour file gives.
QStringList windowState(const TFuncForm& form) {
    const plotting::GraphFrame& frame = form.frame();
    QStringList lines{form.windowTitle(),
                      QStringLiteral("frame %1x%2 origin %3,%4 units %5,%6")
                          .arg(frame.AreaWidth)
                          .arg(frame.AreaHeight)
                          .arg(frame.OriginX)
                          .arg(frame.OriginY)
                          .arg(frame.UnitX)
                          .arg(frame.UnitY)};
    QList<QWidget*> widgets = form.findChildren<QWidget*>();
    std::sort(widgets.begin(), widgets.end(),
              [](QWidget* a, QWidget* b) { return a->objectName() < b->objectName(); });
    for (QWidget* w : widgets) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) {
            continue;
        }
        QString line = QStringLiteral("%1 %2 %3 %4,%5 %6x%7")
                           .arg(w->objectName())
                           .arg(w->isVisible() ? "shown" : "hidden")
                           .arg(w->isEnabled() ? "enabled" : "disabled")
                           .arg(w->x())
                           .arg(w->y())
                           .arg(w->width())
                           .arg(w->height());
        if (auto* label = qobject_cast<QLabel*>(w)) line += u' ' + label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            line += u' ' + button->text() + (button->isChecked() ? " checked" : "");
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w)) line += u' ' + edit->text();
        lines << line;
    }
    for (QAction* action : form.findChildren<QAction*>()) {
        if (action->objectName().isEmpty()) continue;
        lines << QStringLiteral("%1 %2%3")
                     .arg(action->objectName())
                     .arg(action->isEnabled() ? "enabled" : "disabled")
                     .arg(action->isChecked() ? " checked" : "");
    }
    return lines;
}

QStringList listItems(const FormFixture& f) {
    return f.find<toolkit::SimpleComboBox>("FuncList1")->items();
}

}  // namespace

class TestOwnFilesWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void whateverStandsAtTheName_data();
    void whateverStandsAtTheName();

private:
    // The window started in an empty folder.
    QStringList plainStart_;
};

void TestOwnFilesWindow::initTestCase() {
    setUpApplicationForTests();
    FormFixture f;
    plainStart_ = windowState(f.createAndShow());
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestOwnFilesWindow::whateverStandsAtTheName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("content");  // of the file planted, or of a link's target
    QTest::addColumn<QString>("box");         // the one box of the run; empty: none
    QTest::addColumn<QByteArray>("after");    // the file after the run; null: left untouched

    const QString notRegular = QStringLiteral("الملف %1 ليس ملفاً عادياً، فلن يُقرأ ولن يُكتب");
    const QByteArray colors("9\r\n0\r\n");
    const QByteArray history = cp1256Line("جتا(س)ـ");
    for (const Kind kind : planted::kAllKinds) {
        const char* kindName = planted::kindName(kind);
        const bool regular = kind == Kind::RegularFile;
        const bool tooLarge = kind == Kind::SparseOverLimit;

        QTest::addRow("colors.yyy: %s", kindName)
            << kColors << kind << colors
            << (regular    ? QString()
                : tooLarge ? QStringLiteral("الملف colors.yyy أكبر من 4 كيلوبايت، فلن يُقرأ ولن يُكتب")
                           : notRegular.arg(kColors))
            << (regular ? colors : QByteArray());

        QTest::addRow("func.yyy: %s", kindName)
            << kHistory << kind << history
            << (regular    ? QString()
                : tooLarge ? QStringLiteral("الملف func.yyy أكبر من 64 ميغابايت، فلن يُقرأ ولن يُكتب")
                           : notRegular.arg(kHistory))
            << (regular ? history + cp1256Line("جـا(س)ـ") + cp1256Line("س^2ـ") : QByteArray());
    }
    // Read, but not a number: said so, and the file is written afresh when the window closes.
    QTest::newRow("colors.yyy: no numbers")
        << kColors << Kind::RegularFile << QByteArray("nine\r\nzero\r\n")
        << QStringLiteral("قيمة رقمية غير صالحة في الملف colors.yyy")
        << QByteArray("11\r\n10\r\n");
}

void TestOwnFilesWindow::whateverStandsAtTheName() {
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, box);
    QFETCH(QByteArray, after);
    const bool colorFile = name == kColors;

    FormFixture f;
    const QString folder = f.path(QString());
    planted::plant(kind, folder, name, content, kSparseSize);
    if (QTest::currentTestFailed()) return;
    const QStringList planted = planted::describe(folder);

    // Each box is shown with the window on the screen.
    int boxesBeforeTheWindow = 0;
    f.dialogs.onMessage = [&](const toolkit::MessageRequest&) {
        const QWindow* shown = f.form ? f.form->windowHandle() : nullptr;
        if (!shown || !shown->isExposed()) ++boxesBeforeTheWindow;
    };
    TFuncForm& form = f.createAndShow();

    // The start is the plain one; only the colour grid's marks come from a good file.
    QCOMPARE(windowState(form), plainStart_);
    const auto* grid = f.find<toolkit::ColorGrid>("funcColorBtn");
    const bool marksRead = colorFile && kind == Kind::RegularFile && box.isEmpty();
    QCOMPARE(grid->ForegroundIndex(), marksRead ? 9 : 11);
    QCOMPARE(grid->BackgroundIndex(), marksRead ? 0 : 10);
    // The history is read at the start too: either file's box comes once the window is on
    // the screen.
    QTRY_COMPARE(drawing::messageTexts(f), box.isEmpty() ? QStringList() : QStringList{box});

    // Two draw commands: no second box for the history, and both formulas are drawn and
    // kept in the list.
    QTest::mouseClick(f.find<QPushButton>("OkBtn"), Qt::LeftButton);
    drawing::pressDraw(f);
    drawing::typeFormula(f, QStringLiteral("س^2"));
    drawing::pressDraw(f);
    QCOMPARE(drawing::messageTexts(f), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(boxesBeforeTheWindow, 0);
    const QStringList drawn{QStringLiteral("جـا(س)ـ"), QStringLiteral("س^2ـ")};
    QCOMPARE(listItems(f), kind == Kind::RegularFile && !colorFile
                               ? QStringList{QStringLiteral("جتا(س)ـ")} + drawn
                               : drawn);
    QCOMPARE(toolkit::logicalFormula(form.windowTitle()), QStringLiteral("س^2 ـ"));

    f.find<QAction>("ExitM")->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(f.dialogs.messages.size(), box.isEmpty() ? 0 : 1);

    // The other file is written as usual; nothing else is left in the folder.
    const QString other = colorFile ? kHistory : kColors;
    QVERIFY(QFileInfo(f.path(other)).isFile());
    if (after.isNull()) {
        QCOMPARE(planted::without(planted::describe(folder), other), planted);
    } else {
        QCOMPARE(contentOf(f.path(name)), after);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name),
                 QStringList({kColors, kHistory}));
    }
}

QTEST_MAIN(TestOwnFilesWindow)
#include "tst_own_files_window.moc"
