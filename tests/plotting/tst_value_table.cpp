// SPDX-License-Identifier: GPL-3.0-or-later

// A curve's table of values: its rows, its limits, its texts and its CSV file.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "formula/checker.h"
#include "formula/notation.h"
#include "formula/reporter.h"
#include "plotting/value_table.h"

using plotting::Digits;
using plotting::TableRange;

class TestValueTable : public QObject {
    Q_OBJECT

private slots:
    void rowsWithUndefinedValues_data();
    void rowsWithUndefinedValues();
    void rangeLimits_data();
    void rangeLimits();
    void defaultRangeIsTheVisibleWholeNumbers();
    void cellTexts();
    void tabTextAndCsvBytes();
};

namespace {

// Takes a formula from UTF-8 to cp1256, corrects it in place and codes it into the curve. A
// formula with an error comes back with empty coded text, so callers that need a valid curve must
// check for that.
plotting::Curve curveOf(const QString& formula, formula::Arithmetic arithmetic, bool whole = false) {
    std::string text = formula::cp1256FromUtf8(formula.toStdString());
    formula::correct(text);
    plotting::Curve curve;
    formula::CollectingReporter reporter;
    if (formula::FindError(text, curve.coded, reporter)) curve.coded.clear();
    curve.arithmetic = arithmetic;
    curve.integerPart = whole;
    return curve;
}

}  // namespace

void TestValueTable::rowsWithUndefinedValues_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<bool>("whole");
    // NaN serves only as a marker here, and has to be found with isnan because it equals nothing,
    // not even itself.
    QTest::addColumn<QList<double>>("ys");  // NaN: undefined
    const double u = std::nan("");
    // x from -2 to 2 in steps of 1.
    QTest::newRow("one over x") << "1\\س" << false << false << QList<double>{-0.5, -1, u, 1, 0.5};
    QTest::newRow("one over x, first arithmetic") << "1\\س" << true << false << QList<double>{-0.5, -1, u, 1, 0.5};
    // The root of 0 is a value, but the logarithm of 0 in the next row is not, so the two differ
    // at x = 0.
    QTest::newRow("root") << "جذر(س)" << false << false << QList<double>{u, u, 0, 1, std::sqrt(2.0)};
    QTest::newRow("log") << "لـغ(س)" << false << false << QList<double>{u, u, u, 0, std::log(2.0)};
    // The whole part rounds down, not towards zero: -2/3 and -1/3 both give -1, while 1/3 and 2/3
    // give 0.
    QTest::newRow("whole part") << "س\\3" << false << true << QList<double>{-1, -1, 0, 0, 0};
}

// The rows' x are from, from + step, ... to; their values by the curve's own arithmetic,
// empty where it has none.
void TestValueTable::rowsWithUndefinedValues() {
    QFETCH(QString, formula);
    QFETCH(bool, legacy);
    QFETCH(bool, whole);
    QFETCH(QList<double>, ys);
    const plotting::Curve curve =
        curveOf(formula, legacy ? formula::Arithmetic::Legacy : formula::Arithmetic::Standard, whole);
    // Stops here if the formula was not accepted, so that a coding error is not mistaken for wrong
    // values.
    QVERIFY(!curve.coded.empty());
    const auto rows = plotting::tableRows(curve, plotting::GraphFrame{}, {-2, 2, 1});
    QCOMPARE(int(rows.size()), ys.size());
    for (int i = 0; i < ys.size(); ++i) {
        QCOMPARE(rows[i].x, -2.0 + i);
        if (std::isnan(ys[i])) {
            // The message carries the row's index, since the line number is the same for every
            // pass of the loop.
            QVERIFY2(!rows[i].y, qPrintable(QString::number(i)));
        } else {
            // y is tested before it is dereferenced, so an unexpectedly empty value fails the
            // check instead of being read. The tolerance is absolute because some expected values
            // are 0, where a relative one would allow no rounding.
            QVERIFY2(rows[i].y && std::abs(*rows[i].y - ys[i]) < 1e-9, qPrintable(QString::number(i)));
        }
    }
}

void TestValueTable::rangeLimits_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("rows");  // -1: refused
    QTest::newRow("unit steps") << -3.0 << 3.0 << 1.0 << 7;
    // 0.1 has no exact binary form, yet rounding must not lose the last row: 0, 0.1, ... 1 makes
    // 11.
    QTest::newRow("tenths reach the end") << 0.0 << 1.0 << 0.1 << 11;
    // The rows are 0, 0.3, 0.6 and 0.9; the next, 1.2, would pass the end, and no row is added for
    // 1 itself.
    QTest::newRow("step past the end") << 0.0 << 1.0 << 0.3 << 4;
    QTest::newRow("one row") << 2.0 << 2.0 << 1.0 << 1;
    // Both ends count, so 0 to 9999 is exactly 10,000 rows and 0 to 10000 is one too many.
    QTest::newRow("at the limit") << 0.0 << 9999.0 << 1.0 << 10000;
    QTest::newRow("beyond it") << 0.0 << 10000.0 << 1.0 << -1;
    QTest::newRow("zero step") << 0.0 << 1.0 << 0.0 << -1;
    QTest::newRow("negative step") << 0.0 << 1.0 << -1.0 << -1;
    QTest::newRow("backwards") << 1.0 << 0.0 << 1.0 << -1;
}

// At most 10,000 rows; beyond that, or without rows, an Arabic message and no rows.
void TestValueTable::rangeLimits() {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, step);
    QFETCH(int, rows);
    const TableRange range{from, to, step};
    const auto table = plotting::tableRows(curveOf("س", formula::Arithmetic::Standard),
                                           plotting::GraphFrame{}, range);
    const QString problem = plotting::tableRangeProblem(range);
    // The table and the message must agree on a refusal. The return also keeps table.back() below
    // from being called on an empty table.
    if (rows < 0) {
        QVERIFY(table.empty());
        QVERIFY(!problem.isEmpty());
        QVERIFY(problem.contains(QChar(0x0627)));  // Arabic
        return;
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(int(table.size()), rows);
    // The small allowance is for rounding in a last x such as 10 steps of 0.1.
    QVERIFY(table.back().x <= to + 1e-9);
}

// The frame 640 x 480 with its origin at (320, 240), 40 pixels a unit, shows x from -8 to
// 7.975: the whole numbers -8 to 7.
void TestValueTable::defaultRangeIsTheVisibleWholeNumbers() {
    plotting::GraphFrame frame;
    TableRange range = plotting::defaultTableRange(frame);
    QCOMPARE(range.from, -8.0);
    QCOMPARE(range.to, 7.0);
    QCOMPARE(range.step, 1.0);
    // The left edge is now (0 - 30) / 100 = -0.3 and the right edge (639 - 30) / 100 = 6.09.
    // Rounding inwards gives 0 to 6, so no row lies outside the view.
    frame.OriginX = 30;
    frame.UnitX = 100;
    range = plotting::defaultTableRange(frame);
    QCOMPARE(range.from, 0.0);
    QCOMPARE(range.to, 6.0);
}

void TestValueTable::cellTexts() {
    const TableRange tenths{-1, 1, 0.1};
    // The decimals of x follow the step, not the value: one for 0.1, none for 1, two for 0.25.
    QCOMPARE(plotting::tableXText(-0.3, tenths, Digits::European), QStringLiteral("-0.3"));
    QCOMPARE(plotting::tableXText(2, {-5, 5, 1}, Digits::European), QStringLiteral("2"));
    QCOMPARE(plotting::tableXText(0.25, {0, 1, 0.25}, Digits::ArabicIndic), QStringLiteral("٠٫٢٥"));
    // y is rounded to six decimals and loses its trailing zeros, as -2.5 shows below.
    QCOMPARE(plotting::tableYText(std::sqrt(2.0), Digits::European), QStringLiteral("1.414214"));
    QCOMPARE(plotting::tableYText(-2.5, Digits::ArabicIndic), QStringLiteral("-٢٫٥"));
    // Rounds to zero at six decimals, and must then drop its minus sign too.
    QCOMPARE(plotting::tableYText(-1e-9, Digits::European), QStringLiteral("0"));
    QCOMPARE(plotting::tableYText(std::nullopt, Digits::European), QStringLiteral("غير معرّفة"));
}

// The clipboard's text has tabs and LF; the CSV file is UTF-8 with a byte order mark and
// CR LF, written whole through the safe writer. Both use the digits 0-9.
void TestValueTable::tabTextAndCsvBytes() {
    // With a step of 0.5 each x keeps one decimal, so -1 is written "-1.0" in the x column but
    // "-1" in the y column.
    const TableRange range{-1, 1, 0.5};
    const auto rows = plotting::tableRows(curveOf("1\\س", formula::Arithmetic::Standard),
                                          plotting::GraphFrame{}, range);
    const QString tab = plotting::tableTabText(rows, range);
    QCOMPARE(tab, QStringLiteral("س\tع\n-1.0\t-1\n-0.5\t-2\n0.0\tغير معرّفة\n0.5\t2\n1.0\t1\n"));
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") +
        QStringLiteral("س,ع\r\n-1.0,-1\r\n-0.5,-2\r\n0.0,غير معرّفة\r\n0.5,2\r\n1.0,1\r\n").toUtf8();
    QCOMPARE(plotting::tableCsvBytes(rows, range), expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The Arabic name also checks that a path outside ASCII reaches the disk intact.
    const QString path = folder.filePath(QStringLiteral("جدول.csv"));
    plotting::saveTableCsv(path, rows, range);
    QFile file(path);
    // Opened without the Text flag, so CR LF is read back unchanged and the bytes can be compared
    // exactly.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
}

// These tests need no window or image, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestValueTable)
#include "tst_value_table.moc"
