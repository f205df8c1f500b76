// SPDX-License-Identifier: GPL-3.0-or-later

// The window's save commands (save picture, export, save lesson, save the table of values)
// onto each kind of output target, the file dialog answered by the script: a pipe, a device
// node, a socket or a folder, named directly or through links, gives one box that names
// the file and says what stands there, and stays exactly as it was; a link to a regular
// file is written through; a link to a missing file makes it.
#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "drawing_fixture.h"
#include "tests/support/error_texts.h"
#include "tests/support/output_targets.h"
#include "toolkit/dialogs.h"

using output_targets::Kind;

namespace {

// A save command of the window, the name it is given, and how its file begins.
struct SaveCommand {
    const char* name;
    QString fileName;
    QByteArray begins;
};

const SaveCommand kCommands[] = {
    {"picture", QStringLiteral("out.bmp"), QByteArray("BM")},
    {"export", QStringLiteral("out.svg"), QByteArray("<?xml")},
    {"lesson", QStringLiteral("out.zulvano"), QByteArray("{")},
    {"table", QStringLiteral("out.csv"), QByteArray("\xEF\xBB\xBF")},
};

void run(FormFixture& f, const QString& command) {
    if (command == QLatin1String("picture")) {
        f.find<QAction>("SaveM")->trigger();
    } else if (command == QLatin1String("export")) {
        f.find<QAction>("ExportM")->trigger();
    } else if (command == QLatin1String("lesson")) {
        f.find<QAction>("SaveLessonM")->trigger();
    } else {
        f.find<QPushButton>("TableSaveBtn")->click();
    }
}

}  // namespace

class TestSaveTargets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplicationForTests(); }
    void saveOntoTarget_data();
    void saveOntoTarget();
};

void TestSaveTargets::saveOntoTarget_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("begins");
    QTest::addColumn<Kind>("kind");
    const struct {
        const char* row;
        Kind kind;
    } kinds[] = {
        {"pipe", Kind::Pipe},
        {"device node", Kind::Device},
        {"socket", Kind::Socket},
        {"folder", Kind::Folder},
        {"link to a pipe", Kind::LinkToPipe},
        {"link to a device node", Kind::LinkToDevice},
        {"link to a link to a device node", Kind::LinksToDevice},
        {"link to a folder", Kind::LinkToFolder},
        {"link to a regular file", Kind::LinkToFile},
        {"link to a missing file", Kind::DanglingLink},
        {"missing folder", Kind::MissingFolder},
    };
    for (const SaveCommand& command : kCommands) {
        for (const auto& kind : kinds) {
            QTest::addRow("%s onto a %s", command.name, kind.row)
                << QString::fromLatin1(command.name) << command.fileName << command.begins
                << kind.kind;
        }
    }
}

void TestSaveTargets::saveOntoTarget() {
    QFETCH(QString, command);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, begins);
    QFETCH(Kind, kind);
    // The targets live in a folder of their own: the window writes its own files in the
    // fixture's current folder.
    QTemporaryDir dir;
    const output_targets::Made made = output_targets::make(kind, dir.path(), fileName);
    if (!made.skipped.isEmpty()) QSKIP(qPrintable(made.skipped));
    const QStringList before = output_targets::snapshot(dir.path());

    FormFixture f;
    drawing::openWorkingWindow(f);
    if (QTest::currentTestFailed()) return;
    f.form->DrawBtnClick();
    if (command == QLatin1String("table")) {
        f.find<QAction>("TableM")->trigger();
        QVERIFY(f.find<QPushButton>("TableSaveBtn"));
    }
    f.dialogs.messages.clear();
    f.dialogs.saveAnswers.push_back(made.path);
    // The picture's question after a failed write ("try again?") is answered Cancel.
    f.dialogs.messageAnswers.push_back(toolkit::DialogResult::Cancel);
    run(f, command);
    const QStringList boxes = drawing::messageTexts(f);

    if (output_targets::refused(kind)) {
        QCOMPARE(boxes.size(), 1);
        const QString expected =
            error_texts::refusedToWrite(made.path, output_targets::whatStandsThere(kind));
        QVERIFY2(boxes[0].contains(expected), qPrintable(boxes[0]));
        QCOMPARE(output_targets::snapshot(dir.path()), before);
    } else if (kind == Kind::MissingFolder) {
        QCOMPARE(boxes.size(), 1);
        if (command == QLatin1String("picture")) {
            QCOMPARE(boxes[0], QStringLiteral("خطأ أثناء التخزين! هل أعيد المحاولة؟"));
        } else {
            const QString expected = error_texts::cannotWrite(made.path, error_texts::kNoSuchFile);
            QVERIFY2(boxes[0].contains(expected), qPrintable(boxes[0]));
        }
        QCOMPARE(output_targets::snapshot(dir.path()), before);
    } else {
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
        const QString end =
            kind == Kind::LinkToFile ? output_targets::kLinkedFile : output_targets::kMissingFile;
        QFile written(dir.filePath(end));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray content = written.readAll();
        QVERIFY2(content.startsWith(begins), content.left(16).toHex().constData());
        QCOMPARE(output_targets::snapshot(dir.path()),
                 output_targets::writtenThrough(before, end, content));
    }
}

QTEST_MAIN(TestSaveTargets)
#include "tst_save_targets.moc"
