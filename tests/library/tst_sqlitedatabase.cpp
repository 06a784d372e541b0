/*
 * Tests SqliteDatabase: each test opens its own file in a shared temporary folder and awaits
 * execute, select, executeEach or executeSteps on it. The checks cover binding of $N parameters
 * and the round trip of text, large integers, blobs and nulls, and that bound text never runs as
 * SQL. Failures must throw kavira::Error carrying SQLite's message. An executeEach call commits
 * all its sets or none, and executeSteps skips only failures marked as expected.
 */
#include "core/Error.h"
#include "library/SqliteDatabase.h"
#include "library/PlatformTesting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kavira::SqliteDatabase;

using kavira::testing::await;

class SqliteDatabaseTest : public QObject {
    Q_OBJECT
private:
    // Kept for the whole test object. Tests and rows use different file names, so each starts from
    // an empty database.
    QTemporaryDir m_dir;

private slots:
    void valuesRoundTripWithNumberedParameters()
    {
        // 5'000'000'000 is beyond the 32-bit range, so it checks that integers bind and read back
        // as 64-bit.
        auto db = await(SqliteDatabase::open(m_dir.filePath(QStringLiteral("values.db"))));
        await(db->execute(QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER, c TEXT, d BLOB, e REAL)")));
        // $1 used twice stands for the same value; parameters may come in any order.
        const qint64 changed = await(db->execute(
            QStringLiteral("INSERT INTO t (a, b, c, d, e) VALUES ($2, $1, $2 || '!', $3, $4)"),
            {qint64(5'000'000'000), QStringLiteral("שלום"), QByteArray("\0\1", 2), QVariant()}));
        // In the insert, $1 (5'000'000'000) goes to b, $2 (the Hebrew text) to a and again into c
        // with "!", $3 (two bytes, the first zero) to d, and $4 (an empty QVariant) to e. execute
        // reports one changed row.
        QCOMPARE(changed, 1);

        const auto rows = await(db->select(QStringLiteral("SELECT * FROM t WHERE b = $1"), {qint64(5'000'000'000)}));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][QStringLiteral("a")].toString(), QStringLiteral("שלום"));
        QCOMPARE(rows[0][QStringLiteral("b")].toLongLong(), 5'000'000'000);
        QCOMPARE(rows[0][QStringLiteral("c")].toString(), QStringLiteral("שלום!"));
        // The blob keeps its length of 2 despite the zero byte, so it is not treated as C text.
        QCOMPARE(rows[0][QStringLiteral("d")].toByteArray(), QByteArray("\0\1", 2));
        QVERIFY(rows[0][QStringLiteral("e")].isNull());
    }

    // Text bound as a parameter is data, never part of the statement.
    void parametersAreNeverSql()
    {
        auto db = await(SqliteDatabase::open(m_dir.filePath(QStringLiteral("inject.db"))));
        await(db->execute(QStringLiteral("CREATE TABLE t (a TEXT)")));
        // Spliced into the statement, this text would close the quote and drop the table.
        const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
        await(db->execute(QStringLiteral("INSERT INTO t (a) VALUES ($1)"), {hostile}));
        const auto rows = await(db->select(QStringLiteral("SELECT a FROM t")));
        // The table still exists and holds the text verbatim in one row.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][QStringLiteral("a")].toString(), hostile);
    }

    void failuresAreErrorsWithSqlitesMessage_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("syntax") << QStringLiteral("SELEC 1") << QStringLiteral("syntax error");
        QTest::newRow("missing table") << QStringLiteral("SELECT * FROM nowhere") << QStringLiteral("no such table");
        // Each row's statement is run with the single value 1 bound. $2 therefore has nothing
        // bound, while the other two rows fail before binding matters.
        QTest::newRow("missing parameter") << QStringLiteral("SELECT $2") << QStringLiteral("parameter 2");
    }

    void failuresAreErrorsWithSqlitesMessage()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        auto db = await(SqliteDatabase::open(m_dir.filePath(QStringLiteral("errors.db"))));
        try {
            await(db->select(sql, {1}));
            QFAIL("the statement succeeded");
        } catch (const kavira::Error &error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
    }

    // All runs of a statement take effect together, or none does, and the
    // connection goes on working after a failed set.
    void eachSetRunsInOneTransaction()
    {
        auto db = await(SqliteDatabase::open(m_dir.filePath(QStringLiteral("each.db"))));
        await(db->execute(QStringLiteral("CREATE TABLE t (a TEXT PRIMARY KEY, n INTEGER)")));
        const QString insert = QStringLiteral("INSERT INTO t (a, n) VALUES ($1, $2)");
        // executeEach returns the changed rows summed over all sets: two inserts give 2.
        QCOMPARE(await(db->executeEach(insert, {{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}})), 2);

        // the third set breaks the key: the first two must not stay either
        QVERIFY_THROWS_EXCEPTION(kavira::Error,
                                 await(db->executeEach(insert, {{QStringLiteral("p"), 3},
                                                                {QStringLiteral("q"), 4},
                                                                {QStringLiteral("x"), 5}})));
        // p and q were rolled back with the failing x, so only x and y remain, with y second in
        // sorted order.
        const auto rows = await(db->select(QStringLiteral("SELECT a FROM t ORDER BY a")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1][QStringLiteral("a")].toString(), QStringLiteral("y"));

        // This also shows the connection still works after the rollback. "x" matches one row and
        // "none" matches none, so the sum is 1.
        QCOMPARE(await(db->executeEach(QStringLiteral("UPDATE t SET n = $1 WHERE a = $2"),
                                       {{10, QStringLiteral("x")}, {20, QStringLiteral("none")}})),
                 1);
        QCOMPARE(await(db->select(QStringLiteral("SELECT n FROM t WHERE a = 'x'")))[0][QStringLiteral("n")].toInt(), 10);
    }

    // A batch goes past the failures it expects, and stops at the first one
    // it does not, with SQLite's message; the steps before it stay.
    void stepsStopAtTheFirstUnexpectedFailure_data()
    {
        QTest::addColumn<bool>("secondMayFail");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("failure");
        QTest::newRow("an expected failure") << true << QStringList{QStringLiteral("a"), QStringLiteral("c")} << QString();
        QTest::newRow("an unexpected failure")
            << false << QStringList{QStringLiteral("a")} << QStringLiteral("duplicate column name: x");
    }

    void stepsStopAtTheFirstUnexpectedFailure()
    {
        QFETCH(bool, secondMayFail);
        QFETCH(QStringList, tables);
        QFETCH(QString, failure);
        auto db = await(SqliteDatabase::open(m_dir.filePath(QStringLiteral("steps-%1.db").arg(secondMayFail))));
        // The second step adds a column that already exists, so it always fails. Its flag decides
        // whether that failure is expected: if it is, c is still created; if not, the batch stops
        // there and a stays.
        const QList<kavira::Database::Step> steps = {
            {QStringLiteral("CREATE TABLE a (x TEXT)")},
            {QStringLiteral("ALTER TABLE a ADD COLUMN x TEXT"), secondMayFail},
            {QStringLiteral("CREATE TABLE c (x TEXT)")},
        };
        // Stays empty when the batch succeeds, matching the empty failure of the expected-failure
        // row.
        QString message;
        try {
            await(db->executeSteps(steps));
        } catch (const kavira::Error &error) {
            message = error.message();
        }
        QCOMPARE(message, failure);
        QStringList created;
        for (const auto &row : await(db->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))))
            created.append(row[QStringLiteral("name")].toString());
        QCOMPARE(created, tables);
    }

    void aFileThatIsNotADatabaseFailsWithoutACrash()
    {
        const QString path = m_dir.filePath(QStringLiteral("damaged.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        // Opening a damaged file does not throw here; the error comes with the first statement.
        auto db = await(SqliteDatabase::open(path));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t (a)"))));
    }
};

QTEST_GUILESS_MAIN(SqliteDatabaseTest)
#include "tst_sqlitedatabase.moc"
