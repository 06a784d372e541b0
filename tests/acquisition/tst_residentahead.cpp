// The thread that makes a download's buffer resident ahead of the writer
// ends with its object: the buffer is freed right after, and a thread still
// at work on it would advise memory that may already belong to another
// allocation.

#include "acquisition/ResidentAhead.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace kavira;

namespace {

constexpr qint64 kMiB = 1 << 20;

// The threads the process runs now.
qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

class ResidentAheadTest : public QObject {
    Q_OBJECT

private slots:
    void itsThreadEndsWithIt_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("filled");
        QTest::newRow("nothing filled yet") << 24 * kMiB << qint64(0);
        QTest::newRow("half filled") << 24 * kMiB << 12 * kMiB;
        QTest::newRow("more than the stretch ahead") << 80 * kMiB << qint64(0);
    }

    void itsThreadEndsWithIt()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, filled);
        if (!QDir(QStringLiteral("/proc/self/task")).exists())
            QSKIP("no /proc here to count the threads");
        const qsizetype before = threadCount();
        auto buffer = std::make_unique<char[]>(size_t(size));
        {
            ResidentAhead ahead(buffer.get(), size);
            ahead.filled(filled);
        }
        QCOMPARE(threadCount(), before);
        buffer.reset();
    }
};

QTEST_APPLESS_MAIN(ResidentAheadTest)
#include "tst_residentahead.moc"
