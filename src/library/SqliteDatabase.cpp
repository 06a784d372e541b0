/*
 * Runs SQLite statements for SqliteDatabase on a pool of one thread. Each public method packs its
 * SQL and parameters into a QtConcurrent job on m_thread and awaits the future, so statements run
 * one at a time on the same worker. The Statement helper wraps one prepared statement: bind maps
 * numbered parameters to the list, step and row read results, and every SQLite error becomes a
 * kavira::Error. That error is thrown on the worker and rethrown to the awaiting coroutine. open
 * must finish before the other methods are used, and close nulls the connection so later jobs
 * fail.
 */
#include "library/SqliteDatabase.h"

#include "core/Error.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

namespace kavira {
namespace {

// A prepared statement that finalizes itself, so every early exit by
// exception releases it.
class Statement {
public:
    // The byte length is passed along with the UTF-8 text, so no terminating zero is needed; a
    // prepare failure throws with the connection's message.
    Statement(sqlite3 *db, const QString &sql) : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Parameters are $1, $2, … (or plain ?); $N and ?N name the N-th value,
    // so a number used twice binds the same value.
    void bind(const QVariantList &params)
    {
        // Walks the distinct slots SQLite made, not the values. In "$2 … $1 … $2", $2 is slot 1
        // and $1 is slot 2, so slot 1 gets the second value and slot 2 the first. Values that no
        // slot names are ignored.
        const int count = sqlite3_bind_parameter_count(m_stmt);
        for (int slot = 1; slot <= count; ++slot) {
            const char *name = sqlite3_bind_parameter_name(m_stmt, slot);
            // A plain ? has no name and takes the value at its own slot position.
            int index = slot;
            if (name) {
                bool ok = false;
                // name + 1 skips the prefix character; a name such as ":id" fails on its prefix,
                // and "$id" fails because it has no number.
                index = QByteArray(name + 1).toInt(&ok);
                if ((name[0] != '$' && name[0] != '?') || !ok)
                    throw Error(QStringLiteral("Unsupported statement parameter %1").arg(QString::fromUtf8(name)));
            }
            // For example, $3 with two values throws here.
            if (index < 1 || index > params.size())
                throw Error(QStringLiteral("The statement needs parameter %1 but got %2").arg(index).arg(params.size()));
            bindValue(slot, params.at(index - 1));
        }
    }

    // Makes the statement ready to run again with other parameters.
    void reset()
    {
        // Both calls are needed: SQLite refuses new bindings on a statement that has run until it
        // is reset, and clearing drops the previous set's values.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

    // Advances one row; false when the statement is done.
    bool step()
    {
        // Any result other than ROW or DONE throws, including SQLITE_BUSY once the busy timeout
        // has run out.
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }

    Database::Row row() const
    {
        Database::Row result;
        // Each column is keyed by the name SQLite reports, which is the alias when the query gives
        // one.
        const int columns = sqlite3_column_count(m_stmt);
        for (int c = 0; c < columns; ++c)
            result.insert(QString::fromUtf8(sqlite3_column_name(m_stmt, c)), value(c));
        return result;
    }

private:
    void bindValue(int slot, const QVariant &v)
    {
        int rc = SQLITE_OK;
        // A null QVariant, as made by nullable and nullWhenEmpty, binds SQL NULL whatever its
        // type.
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, slot);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                // Bool and every integer kind are stored as 64-bit integers, so true binds as 1.
                rc = sqlite3_bind_int64(m_stmt, slot, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, slot, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray is
                // destroyed when this case ends.
                rc = sqlite3_bind_blob64(m_stmt, slot, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            // Any other type, QString included, binds as the UTF-8 text of its toString.
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, slot, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }

    QVariant value(int c) const
    {
        // Reads by the type of this stored value, not by the column's declared type; a NULL gives
        // an invalid QVariant, which RecordRows treats as null.
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(m_stmt, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_stmt, c);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c)),
                                     sqlite3_column_bytes(m_stmt, c));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, c)),
                              sqlite3_column_bytes(m_stmt, c));
        default:
            return QVariant();
        }
    }

    // sqlite3_errmsg reports the latest failure on this connection, so fail must run right after
    // the failing call.
    [[noreturn]] void fail() const { throw Error(QString::fromUtf8(sqlite3_errmsg(m_db))); }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

SqliteDatabase::SqliteDatabase()
{
    // There is one thread and it never expires, so every job runs on the same worker, one after
    // another.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
}

SqliteDatabase::~SqliteDatabase()
{
    // Statements already queued still hold the connection.
    m_thread.waitForDone();
    // sqlite3_close_v2 does nothing with a null handle, so a connection that close already
    // released is not closed twice.
    sqlite3_close_v2(m_db);
}

QCoro::Task<std::shared_ptr<SqliteDatabase>> SqliteDatabase::open(QString path)
{
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<SqliteDatabase> db(new SqliteDatabase);
    db->m_path = path;
    // The job is a named object, never a temporary inside a co_await
    // expression: g++ 12 destroys such temporaries twice.
    auto job = QtConcurrent::run(&db->m_thread, [raw = db.get(), path] {
        // A relative path is resolved against the current directory at the moment of opening.
        const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
        const int rc = sqlite3_open_v2(file.constData(), &raw->m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // When SQLite allocated a handle despite the failure, its message is used; otherwise
            // only the text of the code is available.
            const QString message = raw->m_db ? QString::fromUtf8(sqlite3_errmsg(raw->m_db))
                                               : QString::fromUtf8(sqlite3_errstr(rc));
            throw Error(QStringLiteral("Could not open %1: %2").arg(path, message));
        }
        // Another process (the command-line tool) may write at the same time.
        sqlite3_busy_timeout(raw->m_db, 5000);
    });
    // An open failure is rethrown here, and the object is freed with db; its destructor closes any
    // handle SQLite left.
    co_await job;
    co_return db;
}

QCoro::Task<qint64> SqliteDatabase::execute(QString sql, QVariantList params)
{
    auto job = QtConcurrent::run(&m_thread, [this, sql, params] {
        // After close, m_db is null, so every later job fails with this message instead of
        // reaching SQLite.
        if (!m_db)
            throw Error(QStringLiteral("The database %1 is closed").arg(m_path));
        Statement statement(m_db, sql);
        statement.bind(params);
        // Steps to the end and discards the rows, so a statement that returns rows still runs
        // fully.
        while (statement.step()) {
        }
        // sqlite3_changes64 counts the rows changed by the latest INSERT, UPDATE or DELETE; after
        // any other statement it still reports that earlier count.
        return qint64(sqlite3_changes64(m_db));
    });
    const qint64 changed = co_await job;
    co_return changed;
}

QCoro::Task<qint64> SqliteDatabase::executeEach(QString sql, QList<QVariantList> paramSets)
{
    auto job = QtConcurrent::run(&m_thread, [this, sql, paramSets] {
        if (!m_db)
            throw Error(QStringLiteral("The database %1 is closed").arg(m_path));
        // One commit for all: a commit waits for the disk, a statement does not.
        Statement(m_db, QStringLiteral("BEGIN IMMEDIATE")).step();
        // BEGIN IMMEDIATE runs before the try, so a failure to start throws without a ROLLBACK;
        // after this point any failure rolls back every set.
        try {
            Statement statement(m_db, sql);
            qint64 changed = 0;
            for (const QVariantList &params : paramSets) {
                statement.reset();
                statement.bind(params);
                while (statement.step()) {
                }
                // The counts are summed per set: three sets that each update two rows return 6.
                changed += sqlite3_changes64(m_db);
            }
            Statement(m_db, QStringLiteral("COMMIT")).step();
            return changed;
        } catch (...) {
            // sqlite3_exec reports failure by its return code and does not throw, so the error
            // being rethrown is the original one.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    });
    const qint64 changed = co_await job;
    co_return changed;
}

QCoro::Task<> SqliteDatabase::executeSteps(QList<Step> steps)
{
    auto job = QtConcurrent::run(&m_thread, [this, steps] {
        if (!m_db)
            throw Error(QStringLiteral("The database %1 is closed").arg(m_path));
        // Each step is its own statement, with no parameters and no transaction added here. A
        // mayFail step swallows only a kavira::Error; any other failing step stops the loop and
        // leaves the earlier steps applied.
        for (const Step &step : steps) {
            try {
                Statement statement(m_db, step.sql);
                while (statement.step()) {
                }
            } catch (const Error &) {
                if (!step.mayFail)
                    throw;
            }
        }
    });
    co_await job;
}

QCoro::Task<QList<Database::Row>> SqliteDatabase::select(QString sql, QVariantList params)
{
    auto job = QtConcurrent::run(&m_thread, [this, sql, params] {
        if (!m_db)
            throw Error(QStringLiteral("The database %1 is closed").arg(m_path));
        Statement statement(m_db, sql);
        statement.bind(params);
        QList<Row> rows;
        // All rows are collected on the worker and handed to the awaiting coroutine as one list.
        while (statement.step())
            rows.append(statement.row());
        return rows;
    });
    co_return co_await job;
}

QCoro::Task<> SqliteDatabase::close()
{
    // Close is queued like every statement, so jobs queued before it still run on the open
    // connection.
    auto job = QtConcurrent::run(&m_thread, [this] {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    });
    co_await job;
}

} // namespace kavira
