#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "toolkit/simple_combo.h"

using toolkit::SimpleComboBox;

class TestSimpleCombo : public QObject {
    Q_OBJECT

private slots:
    void itemsDoNotTouchTheEditLine();
    void pickingAnItemFillsTheEditLine();
    void enterIsReported();
};

void TestSimpleCombo::itemsDoNotTouchTheEditLine() {
    SimpleComboBox combo;
    combo.setText(QStringLiteral("جـا(س)ـ"));
    combo.setItems({QStringLiteral("س^2ـ"), QStringLiteral("جتا(س)ـ")});
    combo.addItem(QStringLiteral("|||(س)ـ"));
    QCOMPARE(combo.text(), QStringLiteral("جـا(س)ـ"));
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.item(2), QStringLiteral("|||(س)ـ"));
    QCOMPARE(combo.item(3), QString());
    combo.setItems({QStringLiteral("2*س")});
    QCOMPARE(combo.items(), QStringList{QStringLiteral("2*س")});
    QCOMPARE(combo.text(), QStringLiteral("جـا(س)ـ"));
}

void TestSimpleCombo::pickingAnItemFillsTheEditLine() {
    SimpleComboBox combo;
    combo.resize(161, 131);
    combo.setItems({QStringLiteral("س^2ـ"), QStringLiteral("جتا(س)ـ")});
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QListWidget* list = combo.listWidget();
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(combo.text(), QStringLiteral("جتا(س)ـ"));
    // Typed over, then the same item picked again.
    combo.lineEdit()->setText(QStringLiteral("س"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(combo.text(), QStringLiteral("جتا(س)ـ"));
}

void TestSimpleCombo::enterIsReported() {
    SimpleComboBox combo;
    QSignalSpy spy(&combo, &SimpleComboBox::returnPressed);
    combo.show();
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(combo.count(), 0);  // Enter adds nothing to the list
}

QTEST_MAIN(TestSimpleCombo)
#include "tst_simple_combo.moc"
