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
    void unseenCharactersAreNamed_data();
    void unseenCharactersAreNamed();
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

void TestFormulaDisplay::unseenCharactersAreNamed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("terminal title")
        << QStringLiteral("س\x1B]0;owned\x07") << QStringLiteral("سU+001B]0;ownedU+0007");
    QTest::newRow("carriage return") << QStringLiteral("س\r+1") << QStringLiteral("سU+000D+1");
    QTest::newRow("NUL") << QString(QStringLiteral("س")).append(QChar(0)).append(u'1')
                         << QStringLiteral("سU+00001");
    QTest::newRow("C1 control") << QString(QChar(0x9B)) << QStringLiteral("U+009B");
    QTest::newRow("override") << QStringLiteral("a\u202Eb") << QStringLiteral("aU+202Eb");
    QTest::newRow("isolate and mark")
        << QStringLiteral("\u2066x\u200F") << QStringLiteral("U+2066xU+200F");
    QTest::newRow("Arabic letter mark") << QString(QChar(0x061C)) << QStringLiteral("U+061C");
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) << QStringLiteral("U+FEFF");
    // Seen characters stand as themselves, in any script, the tatweel included.
    QTest::newRow("outside the code page") << QStringLiteral("س+中") << QStringLiteral("س+中");
    QTest::newRow("plain formula") << QStringLiteral("جـا(س)\\2") << QStringLiteral("جـا(س)\\2");
    QTest::newRow("beyond the BMP") << QStringLiteral("\U0001D465") << QStringLiteral("\U0001D465");
}

void TestFormulaDisplay::unseenCharactersAreNamed() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(toolkit::visibleText(text), shown);
}

QTEST_MAIN(TestFormulaDisplay)
#include "tst_formula_display.moc"
