// SPDX-License-Identifier: GPL-3.0-or-later

#include <QStringDecoder>
#include <QTest>
#include <string>

#include "toolkit/codepage.h"

class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    void everyByteAsQtsCodecReadsIt();
};

// Each of the 256 bytes is the character Qt's ICU codec "windows-1256" reads, and that
// character is written back as the same byte.
void TestCodePage::everyByteAsQtsCodecReadsIt() {
    QStringDecoder codec("windows-1256", QStringDecoder::Flag::Stateless);
    QVERIFY(codec.isValid());
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const QString character = codec.decode(QByteArrayView(byte.data(), 1));
        QCOMPARE(character.size(), 1);
        QCOMPARE(toolkit::fromCodePage(byte), character);
        QCOMPARE(toolkit::toCodePage(character), byte);
    }
}

QTEST_MAIN(TestCodePage)
#include "tst_code_page.moc"
