// SPDX-License-Identifier: GPL-3.0-or-later

// Hostile history files: 100,000 lines, and one line of a megabyte. The draw command's
// round (read, add the formula, write) handles each whole and loses nothing; the long line
// is kept in the file but never made an item of the list. What such a
// history costs in time and memory is measured by the history benchmark.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "formula/notation.h"
#include "plotting/formula_history.h"

using plotting::FormulaHistory;

namespace {

const QString kName = QString::fromLatin1(FormulaHistory::kFileName);

QByteArray readHistoryFile() {
    QFile file(kName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeHistoryFile(const QByteArray& content) {
    QFile file(kName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

class TestHistoryHostile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hundredThousandLines();
    void oneMegabyteLine();

private:
    // Runs the draw command's round on the file and checks that it comes back as the old
    // text with the formula appended.
    void mergeInto(const QByteArray& old, qsizetype oldItems);

    QString startFolder_;
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestHistoryHostile::init() {
    startFolder_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
}

void TestHistoryHostile::cleanup() {
    QDir::setCurrent(startFolder_);
    folder_.reset();
}

void TestHistoryHostile::mergeInto(const QByteArray& old, qsizetype oldItems) {
    writeHistoryFile(old);
    const std::string stored = formula::cp1256FromUtf8("جـا(س)ـ");

    FormulaHistory history;
    const FormulaHistory::MergeResult result = history.merge(stored);
    QCOMPARE(result.failure, std::nullopt);
    QVERIFY(result.added);
    QCOMPARE(static_cast<qsizetype>(history.items().size()), oldItems + 1);
    QCOMPARE(readHistoryFile(), old + bytes(stored) + "\r\n");

    // The same formula again: found among the items, nothing added, the file the same.
    const FormulaHistory::MergeResult again = history.merge(stored);
    QCOMPARE(again.failure, std::nullopt);
    QVERIFY(!again.added);
    QCOMPARE(readHistoryFile().size(), old.size() + static_cast<qsizetype>(stored.size()) + 2);

    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{kName});
}

void TestHistoryHostile::hundredThousandLines() {
    QByteArray old;
    for (int i = 0; i < 100000; ++i) {
        old += bytes(formula::cp1256FromUtf8("س^")) + QByteArray::number(i) + "\xdc\r\n";
    }
    mergeInto(old, 100000);
}

void TestHistoryHostile::oneMegabyteLine() {
    // One line of a million bytes between two formulas; the long line ends in LF only, as a
    // file from elsewhere may. No formula is that long: the line is no item of the list, and
    // it is written back where it stood.
    const QByteArray plus = bytes(formula::cp1256FromUtf8("س+"));
    QByteArray longLine;
    while (longLine.size() < 1000000) longLine += plus;
    const QByteArray old = "1\r\n" + longLine + "\n2\r\n";

    writeHistoryFile(old);
    FormulaHistory history;
    history.load();
    QCOMPARE(history.items(), (std::vector<std::string>{"1", "2"}));

    // Written back, every line ends in CR LF.
    const QByteArray written = "1\r\n" + longLine + "\r\n2\r\n";
    mergeInto(written, 2);
}

QTEST_MAIN(TestHistoryHostile)
#include "tst_history_hostile.moc"
