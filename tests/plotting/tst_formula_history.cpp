// SPDX-License-Identifier: GPL-3.0-or-later

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formula/notation.h"
#include "plotting/formula_history.h"
#include "tests/support/error_texts.h"
#include "toolkit/error.h"

using plotting::FormulaHistory;
using plotting::ItemsChange;
using Items = std::vector<std::string>;

Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ItemsChange)

// Byte strings shown in hexadecimal, so that a failure says which bytes differ.
namespace QTest {
template <>
char* toString(const std::string& s) {
    return qstrdup(QByteArray(s.data(), static_cast<qsizetype>(s.size())).toHex(' ').constData());
}
template <>
char* toString(const Items& items) {
    QByteArray text = "{";
    for (const std::string& item : items) {
        text +=
            " [" + QByteArray(item.data(), static_cast<qsizetype>(item.size())).toHex(' ') + "]";
    }
    return qstrdup((text + " }").constData());
}
template <>
char* toString(const ItemsChange& change) {
    return qstrdup(QByteArray("{at " + QByteArray::number(qulonglong(change.at)) + ", removed " +
                              QByteArray::number(qulonglong(change.removed)) + ", inserted " +
                              QByteArray::number(qulonglong(change.inserted)) + "}")
                       .constData());
}
}  // namespace QTest

namespace {

const QString kNotRegular = QStringLiteral("الملف func.yyy ليس ملفاً عادياً، فلن يُقرأ ولن يُكتب");

std::string cp(const char* utf8) {
    return formula::cp1256FromUtf8(utf8);
}

QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray readHistoryFile() {
    QFile file(FormulaHistory::kFileName);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

void writeHistoryFile(const QByteArray& content) {
    QFile file(FormulaHistory::kFileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// What a list that showed `shown` holds once it has replaced the rows of `change` by the
// items now there, as the window's list does.
Items followed(Items shown, const ItemsChange& change, const Items& now) {
    if (change.at + change.removed > shown.size() || change.at + change.inserted > now.size()) {
        return {"<the change does not fit>"};
    }
    const auto at = static_cast<std::ptrdiff_t>(change.at);
    shown.erase(shown.begin() + at,
                shown.begin() + at + static_cast<std::ptrdiff_t>(change.removed));
    shown.insert(shown.begin() + at, now.begin() + at,
                 now.begin() + at + static_cast<std::ptrdiff_t>(change.inserted));
    return shown;
}

// The lines of a history file as the program writes them.
QByteArray crlfLines(const Items& items) {
    QByteArray text;
    for (const std::string& item : items) text += bytes(item) + "\r\n";
    return text;
}

}  // namespace

// Every test runs in a fresh empty folder, where the history's bare file name points.
class TestFormulaHistory : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storesEditLineAsTyped_data();
    void storesEditLineAsTyped();
    void sameFormulaTwiceStoredOnceAndWrittenOnce();
    void noFileYetKeepsTheListsItems();
    void readingReplacesItems_data();
    void readingReplacesItems();
    void readingNamesWhatChanged_data();
    void readingNamesWhatChanged();
    void drawsAndRemovalsNameWhatChanged();
    void everyByteSurvivesARoundTrip();
    void linesLongerThanAFormulaAreSetAside_data();
    void linesLongerThanAFormulaAreSetAside();
    void setAsideLinesStayWhereTheyStood();
    void directoryInTheWay();
    void failedWriteLeavesTheOldFile();
    void linkToAnUnreadableFileIsLeftAlone();

private:
    QString startFolder_;
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestFormulaHistory::init() {
    startFolder_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
}

void TestFormulaHistory::cleanup() {
    QDir::setCurrent(startFolder_);
    folder_.reset();
}

void TestFormulaHistory::storesEditLineAsTyped_data() {
    QTest::addColumn<std::string>("editLine");
    QTest::addColumn<std::string>("stored");
    QTest::newRow("chooser's sine, already ending in a tatweel") << cp("جـا(س)ـ") << cp("جـا(س)ـ");
    QTest::newRow("short form kept, tatweel appended") << cp("جا(س)") << cp("جا(س)ـ");
    QTest::newRow("two spaces after the cosine's name") << cp("جتا  س") << cp("جتا سـ");
    QTest::newRow("runs shortened, one space off each end") << cp("   3 +    س  ") << cp("3 + سـ");
    QTest::newRow("space before the tatweel stays") << cp("س ـ") << cp("س ـ");
}

void TestFormulaHistory::storesEditLineAsTyped() {
    QFETCH(std::string, editLine);
    QFETCH(std::string, stored);
    FormulaHistory history;
    const FormulaHistory::MergeResult result = history.merge(editLine);
    QCOMPARE(result.formula, stored);
    QVERIFY(result.added);
    QVERIFY(!result.failure);
    QCOMPARE(history.items(), Items{stored});
    QCOMPARE(readHistoryFile(), crlfLines({stored}));
}

void TestFormulaHistory::sameFormulaTwiceStoredOnceAndWrittenOnce() {
    FormulaHistory history;
    const std::string sine = cp("جـا(س)ـ");
    QVERIFY(history.merge(sine).added);
    QCOMPARE(readHistoryFile(), crlfLines({sine}));

    // Another editor left the file with LF line ends: the second draw reads it and adds
    // nothing, so the file is not written and keeps its own form.
    writeHistoryFile(bytes(sine) + "\n");
    const FormulaHistory::MergeResult again = history.merge(cp("جـا(س)"));
    QCOMPARE(again.formula, sine);
    QVERIFY(!again.added);
    QVERIFY(!again.failure);
    QCOMPARE(history.items(), Items{sine});
    QCOMPARE(readHistoryFile(), bytes(sine) + "\n");

    // Equal only byte for byte: the short form is a formula of its own, and the file is
    // written with it, in CR LF lines.
    QVERIFY(history.merge(cp("جا(س)")).added);
    QCOMPARE(readHistoryFile(), crlfLines({sine, cp("جا(س)ـ")}));
}

void TestFormulaHistory::noFileYetKeepsTheListsItems() {
    FormulaHistory history;
    QVERIFY(!FormulaHistory::fileExists());
    history.merge(cp("س"));
    QVERIFY(FormulaHistory::fileExists());

    QVERIFY(QFile::remove(FormulaHistory::kFileName));
    const FormulaHistory::MergeResult result = history.merge(cp("س^2"));
    QVERIFY(!result.failure);
    const Items expected{cp("سـ"), cp("س^2ـ")};
    QCOMPARE(history.items(), expected);
    QCOMPARE(readHistoryFile(), crlfLines(expected));

    // Gone again, and a formula the list holds drawn: the file holds the list once more.
    QVERIFY(QFile::remove(FormulaHistory::kFileName));
    QVERIFY(!history.merge(cp("س")).added);
    QCOMPARE(readHistoryFile(), crlfLines(expected));
}

void TestFormulaHistory::readingReplacesItems_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Items>("items");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Items{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << Items{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << Items{"a", "b"};
    QTest::newRow("last line without a line end") << QByteArray("a\r\nb") << Items{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd") << Items{"a", "b", "c", "d"};
    QTest::newRow("empty line") << QByteArray("a\r\n\r\nb\r\n") << Items{"a", "", "b"};
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << Items{"a", "", "b"};
    QTest::newRow("only a line end") << QByteArray("\r\n") << Items{""};
    QTest::newRow("empty file") << QByteArray() << Items{};
}

void TestFormulaHistory::readingReplacesItems() {
    QFETCH(QByteArray, content);
    QFETCH(Items, items);
    FormulaHistory history;
    history.merge("old");
    writeHistoryFile(content);
    history.load();
    QCOMPARE(history.items(), items);

    // The next draw writes what it read in CR LF lines, the new formula last.
    history.merge("z");
    Items written = items;
    written.push_back("z\xDC");
    QCOMPARE(readHistoryFile(), crlfLines(written));
}

void TestFormulaHistory::readingNamesWhatChanged_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<ItemsChange>("change");
    QTest::newRow("the same lines")
        << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n") << ItemsChange{};
    QTest::newRow("the same lines, other line ends")
        << QByteArray("a\r\nb\r\n") << QByteArray("a\nb") << ItemsChange{};
    QTest::newRow("a line added at the end")
        << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\nc\r\n") << ItemsChange{2, 0, 1};
    QTest::newRow("a line added at the start")
        << QByteArray("b\r\nc\r\n") << QByteArray("a\r\nb\r\nc\r\n") << ItemsChange{0, 0, 1};
    QTest::newRow("a line changed in the middle")
        << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("a\r\nx\r\nc\r\n") << ItemsChange{1, 1, 1};
    QTest::newRow("an empty line gone from the middle")
        << QByteArray("a\r\n\r\nb\r\n") << QByteArray("a\r\nb\r\n") << ItemsChange{1, 1, 0};
    QTest::newRow("a repeated line once more")
        << QByteArray("a\r\na\r\n") << QByteArray("a\r\na\r\na\r\n") << ItemsChange{2, 0, 1};
    QTest::newRow("a line cut short")
        << QByteArray("ab\r\n") << QByteArray("a") << ItemsChange{0, 1, 1};
    QTest::newRow("every line other")
        << QByteArray("a\r\nb\r\n") << QByteArray("x\r\ny\r\nz\r\n") << ItemsChange{0, 2, 3};
    QTest::newRow("emptied") << QByteArray("a\r\nb\r\n") << QByteArray() << ItemsChange{0, 2, 0};
    QTest::newRow("from nothing") << QByteArray() << QByteArray("a\r\nb") << ItemsChange{0, 0, 2};
}

// Reading the file again names the items that changed; a list that replaces those only
// shows what the history holds.
void TestFormulaHistory::readingNamesWhatChanged() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(ItemsChange, change);
    FormulaHistory history;
    writeHistoryFile(before);
    history.load();
    QCOMPARE(history.takeChange(), (ItemsChange{0, 0, history.items().size()}));
    const Items shown = history.items();

    writeHistoryFile(after);
    history.load();
    const ItemsChange taken = history.takeChange();
    QCOMPARE(taken, change);
    QCOMPARE(followed(shown, taken, history.items()), history.items());
    QCOMPARE(history.takeChange(), ItemsChange{});
}

// The draw command's rounds and removals, and changes of the file between them: a formula
// already there changes nothing, a new one is one item more at the end, a removal one item
// less; several changes before the list follows come as one.
void TestFormulaHistory::drawsAndRemovalsNameWhatChanged() {
    const std::string a = cp("سـ"), b = cp("س^2ـ"), c = cp("س^3ـ"), d = cp("س^4ـ");
    FormulaHistory history;
    Items shown;
    const auto follow = [&] {
        const ItemsChange change = history.takeChange();
        shown = followed(shown, change, history.items());
        return change;
    };

    writeHistoryFile(crlfLines({a, b}));
    QVERIFY(!history.merge(cp("س^2")).added);
    QCOMPARE(follow(), (ItemsChange{0, 0, 2}));
    QVERIFY(!history.merge(cp("س^2")).added);
    QCOMPARE(follow(), ItemsChange{});
    QVERIFY(history.merge(cp("س^3")).added);
    QCOMPARE(follow(), (ItemsChange{2, 0, 1}));
    QCOMPARE(shown, (Items{a, b, c}));

    QVERIFY(!history.remove(b));
    QCOMPARE(follow(), (ItemsChange{1, 1, 0}));
    QCOMPARE(shown, (Items{a, c}));

    // A removal, a file changed by hand and a draw, all before the list follows.
    QVERIFY(!history.remove(a));
    writeHistoryFile(crlfLines({b, c}));
    QVERIFY(history.merge(cp("س^4")).added);
    follow();
    QCOMPARE(history.items(), (Items{b, c, d}));
    QCOMPARE(shown, history.items());

    // A file with a formula twice: both go, and the one between them stays.
    writeHistoryFile(crlfLines({d, a, d, b}));
    QVERIFY(!history.remove(d));
    follow();
    QCOMPARE(history.items(), (Items{a, b}));
    QCOMPARE(shown, history.items());
    QCOMPARE(readHistoryFile(), crlfLines({a, b}));
}

void TestFormulaHistory::everyByteSurvivesARoundTrip() {
    // Every byte but the line ends, Ctrl-Z and NUL among them, in two lines short enough to be
    // formulas.
    QByteArray low;
    QByteArray high;
    for (int b = 0; b < 256; ++b) {
        if (b == '\r' || b == '\n') continue;
        (b < 0x80 ? low : high) += static_cast<char>(b);
    }
    const QByteArray content =
        low + "\r\n" + high + "\r\n" + QByteArray("\xE1\xDC\xDB(\xD3)\xDC\r\n");
    writeHistoryFile(content);

    // A new formula has the file written again, with the lines read.
    FormulaHistory history;
    const FormulaHistory::MergeResult result = history.merge("\xD3");
    QVERIFY(result.added);
    QVERIFY(!result.failure);
    QCOMPARE(history.items().size(), size_t{4});
    QCOMPARE(bytes(history.items()[0]), low);
    QCOMPARE(bytes(history.items()[1]), high);
    QCOMPARE(readHistoryFile(), content + "\xD3\xDC\r\n");
}

namespace {

// A line of `length` bytes, ending in a tatweel when asked.
QByteArray lineOf(int length, bool tatweel) {
    QByteArray line(length - (tatweel ? 1 : 0), '1');
    if (tatweel) line += '\xDC';
    return line;
}

}  // namespace

void TestFormulaHistory::linesLongerThanAFormulaAreSetAside_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Items>("items");
    QTest::addColumn<QByteArray>("written");  // the file once a new formula "z" is drawn
    const QByteArray atLimit = lineOf(252, false);
    const QByteArray atLimitStored = lineOf(253, true);
    const QByteArray over = lineOf(253, false);
    const QByteArray overStored = lineOf(254, true);
    const QByteArray megabyte(1 << 20, '\xD3');
    QTest::newRow("252 characters, and 252 with the tatweel, are formulas")
        << atLimit + "\r\n" + atLimitStored + "\r\n"
        << Items{atLimit.toStdString(), atLimitStored.toStdString()}
        << atLimit + "\r\n" + atLimitStored + "\r\nz\xDC\r\n";
    QTest::newRow("253 characters, with or without the tatweel, are set aside")
        << "a\r\n" + over + "\r\n" + overStored + "\r\nb\r\n"
        << Items{"a", "b"} << "a\r\n" + over + "\r\n" + overStored + "\r\nb\r\nz\xDC\r\n";
    QTest::newRow("a megabyte first") << megabyte + "\na\r\n"
                                      << Items{"a"} << megabyte + "\r\na\r\nz\xDC\r\n";
    QTest::newRow("a megabyte last, without a line end")
        << "a\r\n" + megabyte << Items{"a"} << "a\r\n" + megabyte + "\r\nz\xDC\r\n";
    QTest::newRow("nothing but long lines")
        << over + "\r" + megabyte + "\r" << Items{} << over + "\r\n" + megabyte + "\r\nz\xDC\r\n";
}

// A line no formula fits in is never an item (so never shown, compared or checked), and the
// file written after a draw still holds it where it stood, in a CR LF line like the others.
void TestFormulaHistory::linesLongerThanAFormulaAreSetAside() {
    QFETCH(QByteArray, content);
    QFETCH(Items, items);
    QFETCH(QByteArray, written);
    writeHistoryFile(content);
    FormulaHistory history;
    history.load();
    QCOMPARE(history.items(), items);
    QCOMPARE(history.takeChange(), (ItemsChange{0, 0, items.size()}));

    QVERIFY(history.merge("z").added);
    QCOMPARE(readHistoryFile(), written);
    // Read again: the same items, the new formula last.
    FormulaHistory again;
    again.load();
    Items withNew = items;
    withNew.push_back("z\xDC");
    QCOMPARE(again.items(), withNew);
}

// Removals, draws and changes of the file around a line set aside: it keeps its place among
// the formulas, and a long line coming or going in the file changes no item of the list.
void TestFormulaHistory::setAsideLinesStayWhereTheyStood() {
    const std::string a = cp("سـ"), b = cp("س^2ـ"), c = cp("س^3ـ");
    const QByteArray longLine = lineOf(300, true);
    FormulaHistory history;
    writeHistoryFile(crlfLines({a}) + longLine + "\r\n" + crlfLines({a, b}));
    history.load();
    QCOMPARE(history.items(), (Items{a, a, b}));
    history.takeChange();

    QVERIFY(!history.remove(a));
    QCOMPARE(history.items(), Items{b});
    QCOMPARE(readHistoryFile(), longLine + "\r\n" + crlfLines({b}));
    QCOMPARE(history.setAside(),
             (std::vector<FormulaHistory::SetAside>{{0, longLine.toStdString()}}));

    QVERIFY(history.merge(cp("س^3")).added);
    QCOMPARE(readHistoryFile(), longLine + "\r\n" + crlfLines({b, c}));
    history.takeChange();

    // The long line moved by hand between the two formulas, and another one added at the end:
    // the list stays as it is.
    writeHistoryFile(crlfLines({b}) + longLine + "\r\n" + crlfLines({c}) + longLine);
    QVERIFY(!history.loadIfPresent());
    QCOMPARE(history.takeChange(), ItemsChange{});
    QCOMPARE(history.items(), (Items{b, c}));
    QVERIFY(!history.remove(b));
    QCOMPARE(readHistoryFile(), longLine + "\r\n" + crlfLines({c}) + longLine + "\r\n");
    QCOMPARE(history.takeChange(), (ItemsChange{0, 1, 0}));
}

void TestFormulaHistory::directoryInTheWay() {
    QVERIFY(QDir().mkdir(FormulaHistory::kFileName));
    FormulaHistory history;

    const FormulaHistory::MergeResult first = history.merge(cp("س"));
    QCOMPARE(first.failure.value_or(QString()), kNotRegular);
    QCOMPARE(first.formula, cp("سـ"));
    QVERIFY(first.added);
    QCOMPARE(history.items(), Items{cp("سـ")});

    // The list goes on growing in memory; the folder has been reported once.
    const FormulaHistory::MergeResult second = history.merge(cp("س*2"));
    QCOMPARE(second.failure, std::nullopt);
    QCOMPARE(history.items(), (Items{cp("سـ"), cp("س*2ـ")}));
    QVERIFY(!history.merge(cp("س")).added);

    try {
        history.save();
        QFAIL("save() into a folder succeeded");
    } catch (const toolkit::ToolkitError& error) {
        QCOMPARE(error.text(), kNotRegular);
    }
    QVERIFY(QFileInfo(FormulaHistory::kFileName).isDir());
    QCOMPARE(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{FormulaHistory::kFileName});
}

void TestFormulaHistory::failedWriteLeavesTheOldFile() {
    const QByteArray old = crlfLines({cp("جـا(س)ـ"), cp("جتا(س)ـ")});
    writeHistoryFile(old);

    // A child process whose files may not grow past a few bytes: the new history cannot
    // be written. It answers through its exit code.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        FormulaHistory history;
        const FormulaHistory::MergeResult result = history.merge(cp("ظـا(س)"));
        if (result.failure != error_texts::cannotCreateHistory(error_texts::kSizeLimit)) _exit(11);
        if (history.items().size() != 3 || history.items()[2] != cp("ظـا(س)ـ")) _exit(12);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    QCOMPARE(readHistoryFile(), old);
    QCOMPARE(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{FormulaHistory::kFileName});
}

void TestFormulaHistory::linkToAnUnreadableFileIsLeftAlone() {
    // A pipe with no writer: reading through the link would wait for ever. The link is not
    // even followed.
    QVERIFY(::mkfifo("pipe", 0600) == 0);
    QVERIFY(QFile::link(QStringLiteral("pipe"), FormulaHistory::kFileName));
    QVERIFY(!FormulaHistory::fileExists());

    FormulaHistory history;
    try {
        history.load();
        QFAIL("load() through a link succeeded");
    } catch (const toolkit::ToolkitError& error) {
        QCOMPARE(error.text(), kNotRegular);
    }
    QVERIFY(history.items().empty());

    const FormulaHistory::MergeResult result = history.merge(cp("س"));
    QCOMPARE(result.failure.value_or(QString()), kNotRegular);
    QVERIFY(result.added);
    QCOMPARE(history.items(), Items{cp("سـ")});
    // Left alone: writing would replace the link with the one formula.
    QCOMPARE(QFileInfo(FormulaHistory::kFileName).symLinkTarget(),
             QFileInfo(QStringLiteral("pipe")).absoluteFilePath());
    QVERIFY(QFileInfo(QStringLiteral("pipe")).exists());
}

QTEST_GUILESS_MAIN(TestFormulaHistory)
#include "tst_formula_history.moc"
