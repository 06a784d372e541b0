#pragma once

#include "library/Database.h"

#include <QThreadPool>

#include <memory>

struct sqlite3;

namespace kavira {

// One SQLite connection, used only from one dedicated worker thread so that
// statements run one after another and the UI thread never waits on disk.
class SqliteDatabase final : public Database {
public:
    // Opens or creates the file. Fails with the SQLite message; a file that
    // is not a database fails at the first statement that reads it.
    static QCoro::Task<std::shared_ptr<SqliteDatabase>> open(QString path);
    ~SqliteDatabase() override;

    QCoro::Task<qint64> execute(QString sql, QVariantList params = {}) override;
    QCoro::Task<qint64> executeEach(QString sql, QList<QVariantList> paramSets) override;
    QCoro::Task<> executeSteps(QList<Step> steps) override;
    QCoro::Task<QList<Row>> select(QString sql, QVariantList params = {}) override;
    QCoro::Task<> close() override;

private:
    SqliteDatabase();

    QThreadPool m_thread;
    sqlite3 *m_db = nullptr;
    QString m_path;
};

} // namespace kavira
