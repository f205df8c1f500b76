// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QFontDatabase>
#include <QTest>

#include "tests/support/visual_order.h"
#include "toolkit/formula_display.h"

using toolkit::displayFormula;
using toolkit::logicalFormula;

class TestFormulaDisplay : public QObject {
    Q_OBJECT

private slots:
    void readsRightToLeftTokenByToken_data();
    void readsRightToLeftTokenByToken();
    void marksAreOnlyInTheDisplay();
};

void TestFormulaDisplay::readsRightToLeftTokenByToken_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("leftToRight");
    // Operators, brackets, the variable and the functions right to left; each number keeps
    // its digits (and its decimal point) left to right.
    QTest::newRow("power then sum") << QStringLiteral("2^3+1") << QStringLiteral("1+3^2");
    QTest::newRow("two-digit number") << QStringLiteral("12*س-1") << QStringLiteral("1-س*12");
    QTest::newRow("function over two") << QStringLiteral("جـا(س)\\2") << QStringLiteral("2\\)س(اـج");
    QTest::newRow("decimal point") << QStringLiteral("1.25+س") << QStringLiteral("س+1.25");
    QTest::newRow("leading minus") << QStringLiteral("-2^2") << QStringLiteral("2^2-");
    QTest::newRow("division") << QStringLiteral("8/4/2") << QStringLiteral("2/4/8");
}

void TestFormulaDisplay::readsRightToLeftTokenByToken() {
    QFETCH(QString, formula);
    QFETCH(QString, leftToRight);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QCOMPARE(test::visualOrder(displayFormula(formula), font), leftToRight);
}

// What is read back for the engine or a file is the formula as typed, whichever form it came
// in; a formula shown twice is shown the same.
void TestFormulaDisplay::marksAreOnlyInTheDisplay() {
    for (const QString& formula : {QStringLiteral("2^3+1"), QStringLiteral("س-1.5%")}) {
        const QString shown = displayFormula(formula);
        QVERIFY(shown.contains(toolkit::kRightToLeftMark));
        QCOMPARE(logicalFormula(shown), formula);
        QCOMPARE(displayFormula(shown), shown);
    }
    // Nothing joins numbers here: shown as typed.
    QCOMPARE(displayFormula(QStringLiteral("جـا(س)\\2")), QStringLiteral("جـا(س)\\2"));
}

QTEST_MAIN(TestFormulaDisplay)
#include "tst_formula_display.moc"
