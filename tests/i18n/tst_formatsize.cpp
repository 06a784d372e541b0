#include "i18n/FormatSize.h"

#include <QTest>

#include <limits>

using namespace kavira;

class TestFormatSize : public QObject {
    Q_OBJECT

private slots:
    void formatSize_data();
    void formatSize();
};

void TestFormatSize::formatSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << qint64(0) << "0 KB";
    QTest::newRow("just under half a kilobyte") << qint64(511) << "0 KB";
    QTest::newRow("half a kilobyte rounds up") << qint64(512) << "1 KB";
    QTest::newRow("1023") << qint64(1023) << "1 KB";
    QTest::newRow("1024") << qint64(1024) << "1 KB";
    QTest::newRow("1.5 KB rounds up") << qint64(1536) << "2 KB";
    QTest::newRow("just under 1.5 KB") << qint64(1535) << "1 KB";
    QTest::newRow("1048575: still kilobytes, rounded to 1024") << qint64(1048575) << "1024 KB";
    QTest::newRow("1048576: megabytes from here") << qint64(1048576) << "1.0 MB";
    QTest::newRow("just under 1.05 MB") << qint64(1101004) << "1.0 MB";
    QTest::newRow("just over 1.05 MB") << qint64(1101005) << "1.1 MB";
    QTest::newRow("just under 1.25 MB") << qint64(1310719) << "1.2 MB";
    QTest::newRow("exactly 1.25 MB rounds up") << qint64(1310720) << "1.3 MB";
    QTest::newRow("just under 1.95 MB") << qint64(2044723) << "1.9 MB";
    QTest::newRow("1.95 MB carries into the units") << qint64(2044724) << "2.0 MB";
    QTest::newRow("just under 10 MB") << qint64(10 * 1048576 - 1) << "10.0 MB";
    QTest::newRow("a gigabyte stays in megabytes") << qint64(1073741824) << "1024.0 MB";
    QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << "8796093022208.0 MB";
    QTest::newRow("negative: no size") << qint64(-5000) << "0 KB";
}

void TestFormatSize::formatSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(kavira::formatSize(bytes), expected);
}

QTEST_GUILESS_MAIN(TestFormatSize)
#include "tst_formatsize.moc"
