/*
 * Checks kavira::formatSize row by row: counts under 1048576 bytes print as whole KB, larger ones
 * as MB with one decimal, and halves round up.
 */
#include "i18n/FormatSize.h"

#include <QTest>

using namespace kavira;

class FormatSizeTest : public QObject {
    Q_OBJECT

private slots:
    void formatSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0 KB";
        QTest::newRow("below half a kibibyte") << qint64(511) << "0 KB";
        QTest::newRow("half a kibibyte rounds up") << qint64(512) << "1 KB";
        QTest::newRow("one and a half round up") << qint64(1536) << "2 KB";
        QTest::newRow("just below one and a half") << qint64(1535) << "1 KB";
        // 1048575 / 1024 is 1023.999, which rounds to 1024 yet stays KB, because the unit follows
        // the byte count and not the rounded number.
        QTest::newRow("the last size in KB") << qint64(1'048'575) << "1024 KB";
        QTest::newRow("one mebibyte") << qint64(1'048'576) << "1.0 MB";
        QTest::newRow("an exact half tenth rounds up") << qint64(1'310'720) << "1.3 MB";
        QTest::newRow("just below it") << qint64(1'310'719) << "1.2 MB";
        // 2044724 / 1048576 is just over 1.95 and gives 2.0; one byte less gives 1.9.
        QTest::newRow("rounding into the next whole") << qint64(2'044'724) << "2.0 MB";
        QTest::newRow("just below that") << qint64(2'044'723) << "1.9 MB";
        QTest::newRow("a package") << qint64(3'456'789) << "3.3 MB";
        QTest::newRow("300 MiB") << qint64(314'572'800) << "300.0 MB";
        // 5e9 / 1048576 is about 4768.37, and MB is the largest unit.
        QTest::newRow("beyond 32 bits") << qint64(5'000'000'000) << "4768.4 MB";
    }

    void formatSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(kavira::formatSize(bytes), text);
    }
};

QTEST_GUILESS_MAIN(FormatSizeTest)
#include "tst_formatsize.moc"
