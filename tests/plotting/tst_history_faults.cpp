// SPDX-License-Identifier: GPL-3.0-or-later

// Fault injection into the formula history file "func.yyy": a failure at every file
// operation of save(), load() and merge() in turn (create, write, flush, close, rename;
// open, read), once failing only once and once failing from then on. Each time the error
// is reported ("Cannot create file func.yyy" / "Cannot open file func.yyy"), the items are
// what they should be, the old file is byte-identical or the new one complete, and no
// temporary file is left behind.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "formula/notation.h"
#include "plotting/formula_history.h"
#include "tests/support/file_faults.h"
#include "tests/toolkit/fault_points.h"
#include "toolkit/error.h"
#include "toolkit/file_access.h"

using fault_points::filesIn;
using fault_points::forEachFailurePoint;
using plotting::FormulaHistory;
using toolkit::FaultyFileAccess;
using Items = std::vector<std::string>;

Q_DECLARE_METATYPE(FaultyFileAccess::Persistence)

namespace {

// The box of a failed write or read, with the reason the failed operation gives.
QString cannotCreate(const QString& operation) {
    return error_texts::cannotCreateHistory(fault_points::toolkitText(operation));
}
QString cannotOpen(const QString& operation) {
    return error_texts::cannotOpenHistory(fault_points::toolkitText(operation));
}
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

QByteArray crlfLines(const Items& items) {
    QByteArray text;
    for (const std::string& item : items) {
        text += QByteArray(item.data(), static_cast<qsizetype>(item.size())) + "\r\n";
    }
    return text;
}

bool isReadOperation(const QString& operation) {
    return operation == QLatin1String("open") || operation == QLatin1String("read");
}

// Formulas as the draw command stores them, in code page 1256.
const Items kOldItems = {formula::cp1256FromUtf8("2*س^2+3*س-1ـ"),
                         formula::cp1256FromUtf8("جـا(س)*جتا(س)ـ"),
                         formula::cp1256FromUtf8("لـغ(|||(س)+1)\\(س^2+1)ـ")};

}  // namespace

class TestHistoryFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { fault_points::printTally("history"); }

    void save_data() { addPersistence(); }
    void save();
    void load_data() { addPersistence(); }
    void load();
    void merge_data() { addPersistence(); }
    void merge();
    void mergeWithoutFile_data() { addPersistence(); }
    void mergeWithoutFile();

private:
    static void addPersistence() {
        QTest::addColumn<FaultyFileAccess::Persistence>("persistence");
        QTest::newRow("once") << FaultyFileAccess::Once;
        QTest::newRow("from then on") << FaultyFileAccess::FromThenOn;
    }

    QString startFolder_;
    std::unique_ptr<QTemporaryDir> folder_;
    FaultyFileAccess faults_;
};

void TestHistoryFaults::init() {
    startFolder_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
}

void TestHistoryFaults::cleanup() {
    QDir::setCurrent(startFolder_);
    folder_.reset();
}

void TestHistoryFaults::save() {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    const QByteArray old = crlfLines({kOldItems[0]});
    FormulaHistory history;
    writeHistoryFile(crlfLines(kOldItems));
    history.load();

    const toolkit::ScopedFileAccess installed(faults_);
    forEachFailurePoint(faults_, "history save", persistence, [&](int n) {
        writeHistoryFile(old);
        faults_.failAt(n, persistence);
        QString error;
        try {
            history.save();
        } catch (const toolkit::ToolkitError& e) {
            error = e.text();
        }
        faults_.disarm();
        if (faults_.injected()) {
            QCOMPARE(error, cannotCreate(faults_.failedOperation()));
            QCOMPARE(readHistoryFile(), old);
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(readHistoryFile(), crlfLines(kOldItems));
        }
        QCOMPARE(history.items(), kOldItems);
        QCOMPARE(filesIn(QDir::currentPath()), QStringList{kName});
    });
}

void TestHistoryFaults::load() {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    const Items before = {"before"};
    // Large enough to be read in more than one piece.
    Items many = kOldItems;
    for (int i = 0; i < 3000; ++i) many.push_back(std::to_string(i) + "*" + kOldItems[1]);
    writeHistoryFile(crlfLines(many));

    const toolkit::ScopedFileAccess installed(faults_);
    forEachFailurePoint(faults_, "history load", persistence, [&](int n) {
        FormulaHistory history;
        writeHistoryFile(crlfLines(before));
        history.load();
        writeHistoryFile(crlfLines(many));
        faults_.failAt(n, persistence);
        QString error;
        try {
            history.load();
        } catch (const toolkit::ToolkitError& e) {
            error = e.text();
        }
        faults_.disarm();
        if (faults_.injected()) {
            QCOMPARE(error, cannotOpen(faults_.failedOperation()));
            QCOMPARE(history.items(), before);  // left as they were
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(history.items(), many);
        }
        QCOMPARE(readHistoryFile(), crlfLines(many));
        QCOMPARE(filesIn(QDir::currentPath()), QStringList{kName});
    });
}

// The draw command's round: read the file, add the formula, write the file. A failure
// while reading leaves the file alone (it is not overwritten by the shorter list in
// memory); a failure while writing leaves the old file. Either is reported, and the items
// hold the formula all the same.
void TestHistoryFaults::merge() {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    const QByteArray old = crlfLines(kOldItems);
    const std::string typed = formula::cp1256FromUtf8("  جذر(س)  ");
    const std::string stored = formula::cp1256FromUtf8("جذر(س)ـ");

    const toolkit::ScopedFileAccess installed(faults_);
    forEachFailurePoint(faults_, "history merge", persistence, [&](int n) {
        writeHistoryFile(old);
        FormulaHistory history;
        faults_.failAt(n, persistence);
        const FormulaHistory::MergeResult result = history.merge(typed);
        faults_.disarm();

        QCOMPARE(result.formula, stored);
        QVERIFY(result.added);
        QCOMPARE(history.items().back(), stored);
        if (faults_.injected()) {
            const bool reading = isReadOperation(faults_.failedOperation());
            QCOMPARE(result.failure, reading ? cannotOpen(faults_.failedOperation())
                                             : cannotCreate(faults_.failedOperation()));
            QCOMPARE(readHistoryFile(), old);
            QCOMPARE(history.items().size(), reading ? size_t{1} : kOldItems.size() + 1);
        } else {
            QCOMPARE(result.failure, std::nullopt);
            Items all = kOldItems;
            all.push_back(stored);
            QCOMPARE(readHistoryFile(), crlfLines(all));
        }
        QCOMPARE(filesIn(QDir::currentPath()), QStringList{kName});
    });
}

// The first formula drawn, with no history file yet: a failure leaves no file at all.
void TestHistoryFaults::mergeWithoutFile() {
    QFETCH(FaultyFileAccess::Persistence, persistence);
    const std::string stored = formula::cp1256FromUtf8("س^2ـ");

    const toolkit::ScopedFileAccess installed(faults_);
    forEachFailurePoint(faults_, "history merge, no file", persistence, [&](int n) {
        QFile::remove(kName);
        FormulaHistory history;
        faults_.failAt(n, persistence);
        const FormulaHistory::MergeResult result = history.merge(stored);
        faults_.disarm();
        QCOMPARE(history.items(), Items{stored});
        if (faults_.injected()) {
            QCOMPARE(result.failure, cannotCreate(faults_.failedOperation()));
            QCOMPARE(filesIn(QDir::currentPath()), QStringList());
        } else {
            QCOMPARE(result.failure, std::nullopt);
            QCOMPARE(readHistoryFile(), crlfLines({stored}));
            QCOMPARE(filesIn(QDir::currentPath()), QStringList{kName});
        }
    });
}

QTEST_MAIN(TestHistoryFaults)
#include "tst_history_faults.moc"
