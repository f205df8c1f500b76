// SPDX-License-Identifier: GPL-3.0-or-later

#include <signal.h>
#include <sys/resource.h>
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

#include "tests/support/error_texts.h"
#include "formula/notation.h"
#include "plotting/formula_history.h"
#include "toolkit/error.h"

using plotting::FormulaHistory;
using Items = std::vector<std::string>;

Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(std::string)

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
    void sameFormulaTwiceStoredOnceAndWrittenAgain();
    void noFileYetKeepsTheListsItems();
    void readingReplacesItems_data();
    void readingReplacesItems();
    void everyByteSurvivesARoundTrip();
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

void TestFormulaHistory::sameFormulaTwiceStoredOnceAndWrittenAgain() {
    FormulaHistory history;
    const std::string sine = cp("جـا(س)ـ");
    QVERIFY(history.merge(sine).added);
    QCOMPARE(readHistoryFile(), crlfLines({sine}));

    // Another editor left the file with LF line ends: the second draw reads it, adds
    // nothing and writes the file again in its own form.
    writeHistoryFile(bytes(sine) + "\n");
    const FormulaHistory::MergeResult again = history.merge(cp("جـا(س)"));
    QCOMPARE(again.formula, sine);
    QVERIFY(!again.added);
    QVERIFY(!again.failure);
    QCOMPARE(history.items(), Items{sine});
    QCOMPARE(readHistoryFile(), crlfLines({sine}));

    // Equal only byte for byte: the short form is a formula of its own.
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

void TestFormulaHistory::everyByteSurvivesARoundTrip() {
    // Every byte but the line ends, Ctrl-Z and NUL among them, in one line.
    QByteArray line;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n') line += static_cast<char>(b);
    }
    const QByteArray content = line + "\r\n" + QByteArray("\xE1\xDC\xDB(\xD3)\xDC\r\n");
    writeHistoryFile(content);

    FormulaHistory history;
    const FormulaHistory::MergeResult result = history.merge("\xE1\xDC\xDB(\xD3)\xDC");
    QVERIFY(!result.added);
    QVERIFY(!result.failure);
    QCOMPARE(history.items().size(), size_t{2});
    QCOMPARE(bytes(history.items()[0]), line);
    QCOMPARE(readHistoryFile(), content);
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
        if (result.failure != error_texts::cannotCreateHistory(error_texts::kDiskFull)) _exit(11);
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
    // Reading this process's memory file at offset 0 would fail with an I/O error; the link
    // is not even followed.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), FormulaHistory::kFileName));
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
             QStringLiteral("/proc/self/mem"));
}

QTEST_GUILESS_MAIN(TestFormulaHistory)
#include "tst_formula_history.moc"
