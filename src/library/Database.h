#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace kavira {

// A handle on one SQLite database. Statements take positional parameters
// numbered $1, $2, … (a number used twice stands for the same value). A null
// QVariant binds NULL and NULL reads back as a null QVariant.
class Database {
public:
    using Row = QVariantMap; // column name -> value

    virtual ~Database() = default;

    // Runs a statement and completes with the number of rows it changed.
    virtual QCoro::Task<qint64> execute(QString sql, QVariantList params = {}) = 0;
    // Runs a statement once for each set of parameters, all in one
    // transaction: every run takes effect or, when one fails, none does.
    // Completes with the number of rows changed in all.
    virtual QCoro::Task<qint64> executeEach(QString sql, QList<QVariantList> paramSets) = 0;
    // One statement of a batch; a step that may fail is one whose failure is
    // the normal outcome on some databases (a column added by a migration
    // that is there already).
    struct Step {
        QString sql;
        bool mayFail = false;
    };
    // Runs the statements one after another, without parameters, and stops
    // at the first failure of a step that may not fail, with its message.
    // Outside a transaction: each step that succeeds stays. A connection on
    // a thread of its own runs them in one visit there, so opening a
    // library does not wait for one turn of the UI thread per statement.
    virtual QCoro::Task<> executeSteps(QList<Step> steps)
    {
        for (const Step &step : steps) {
            try {
                QCoro::Task<qint64> running = execute(step.sql);
                co_await std::move(running);
            } catch (const Error &) {
                if (!step.mayFail)
                    throw;
            }
        }
    }
    // Runs a query and completes with its rows.
    virtual QCoro::Task<QList<Row>> select(QString sql, QVariantList params = {}) = 0;
    virtual QCoro::Task<> close() = 0;
};

} // namespace kavira
