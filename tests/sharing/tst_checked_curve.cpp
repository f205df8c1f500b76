// SPDX-License-Identifier: GPL-3.0-or-later

// A typed formula made into a curve as the command line and the lessons make it: the digits
// a pupil types are taken as digits, and the checker's box names the character it refuses as
// the pupil typed it, or by its code when it would act unseen.
#include <QTest>

#include "formula/notation.h"
#include "sharing/checked_curve.h"

class TestCheckedCurve : public QObject {
    Q_OBJECT

private slots:
    void refusedCharacterNamedInTheBox_data();
    void refusedCharacterNamedInTheBox();
    void arabicIndicDigitsAreDigits();
};

namespace {

QString strange(const QString& shown) {
    return QStringLiteral("خطأ: في الصيغة يوجد ") + shown + QStringLiteral("ـ ");
}

QString invisible(const char* code) {
    return QStringLiteral("خطأ: في الصيغة يوجد حرف غير مرئي (%1)").arg(QLatin1String(code));
}

}  // namespace

void TestCheckedCurve::refusedCharacterNamedInTheBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::newRow("a Han character, outside the code page")
        << QStringLiteral("س+中") << strange(QStringLiteral("中"));
    QTest::newRow("two of them: the first is named")
        << QStringLiteral("中+日") << strange(QStringLiteral("中"));
    QTest::newRow("outside the Basic Multilingual Plane")
        << QStringLiteral("س+\U0001D465") << strange(QStringLiteral("\U0001D465"));
    QTest::newRow("a symbol of the code page")
        << QStringLiteral("س+€") << strange(QStringLiteral("€"));
    QTest::newRow("a tab, named by the checker") << QStringLiteral("س\t+1") << invisible("U+0009");
    QTest::newRow("an escape, named by the checker")
        << QStringLiteral("س+\x1B]0;t\x07") << invisible("U+001B");
    QTest::newRow("a right-to-left override, outside the code page")
        << QStringLiteral("س+\u202E1") << strange(QStringLiteral("U+202E"));
    QTest::newRow("a C1 control, outside the code page")
        << QStringLiteral("س+\u0085") << strange(QStringLiteral("U+0085"));
    QTest::newRow("a line separator")
        << QStringLiteral("س\u2028+1") << strange(QStringLiteral("U+2028"));
}

void TestCheckedCurve::refusedCharacterNamedInTheBox() {
    QFETCH(QString, typed);
    QFETCH(QString, box);
    const sharing::CheckedCurve checked =
        sharing::checkCurve(typed, formula::Arithmetic::Standard, Qt::yellow, false, false);
    QVERIFY(!checked.curve);
    QCOMPARE(checked.boxes, QStringList{box});
    QVERIFY(!checked.boxes.first().contains(u'?'));
    // The same box in the first version's arithmetic: the check does not depend on it.
    QCOMPARE(
        sharing::checkCurve(typed, formula::Arithmetic::Legacy, Qt::yellow, false, false).boxes,
        checked.boxes);
}

// The draw command takes the Arabic-Indic digits and decimal separator as digits and a point;
// a curve from the command line or a lesson does too.
void TestCheckedCurve::arabicIndicDigitsAreDigits() {
    const sharing::CheckedCurve checked = sharing::checkCurve(
        QStringLiteral("٢٫٥*س+۳"), formula::Arithmetic::Standard, Qt::yellow, false, false);
    QVERIFY(checked.boxes.isEmpty());
    QVERIFY(checked.curve);
    QCOMPARE(QByteArray::fromStdString(checked.curve->typed),
             QByteArray::fromStdString(formula::cp1256FromUtf8("2.5*س+3")));
}

QTEST_GUILESS_MAIN(TestCheckedCurve)
#include "tst_checked_curve.moc"
