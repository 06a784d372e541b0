// The library host of the test build of `kavira`: it stops at a named point
// of an import so the crash-safety test can kill it exactly there. The
// `kavira` that ships has no such hook.
//
//   KAVIRA_PAUSE_AT=verify      the package is verified, the installed copy
//                               not yet looked up
//   KAVIRA_PAUSE_AT=write:N     before the N-th file written into the library
//   KAVIRA_PAUSE_AT=move:N      before the N-th rename inside the library
//   KAVIRA_PAUSE_AT=record      before the property's record is stored
//   KAVIRA_PAUSE_AT=recorded    right after it is stored
//
// At the point, the process prints "paused at {value}" on stderr and waits
// for a line on stdin (or its end) before it goes on; the test kills it
// there, or lets it go on to show that others left its work alone.

#include "Commands.h"
#include "LibraryHost.h"

#include "library/LocalHostServices.h"

#include <QHash>

#include <cstdio>
#include <optional>

namespace kavira::cli {

namespace {

const char kVariable[] = "KAVIRA_PAUSE_AT";

struct Target {
    QString point;
    int occurrence = 1;
};

// Read once: the variable names one point of one run.
const std::optional<Target> &target()
{
    static const std::optional<Target> parsed = []() -> std::optional<Target> {
        const QString text = qEnvironmentVariable(kVariable);
        if (text.isEmpty())
            return std::nullopt;
        const QStringList parts = text.split(QLatin1Char(':'));
        Target target{parts.first()};
        if (parts.size() > 1)
            target.occurrence = parts.at(1).toInt();
        return target;
    }();
    return parsed;
}

// Waits when KAVIRA_PAUSE_AT names this point and this is the N-th time it
// is reached (the first time when no N is given).
void pausePoint(const QString &point)
{
    const std::optional<Target> &wanted = target();
    if (!wanted || wanted->point != point)
        return;
    static QHash<QString, int> reached;
    if (++reached[point] != wanted->occurrence)
        return;
    printErr(QStringLiteral("paused at %1").arg(qEnvironmentVariable(kVariable)));
    std::fflush(stderr);
    // Blocks the main thread, so nothing of the import moves on meanwhile.
    for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
    }
}

// Passes every statement on, pausing at the lookup of the installed copy and
// around the statement that stores the record.
class PausingDatabase final : public Database {
public:
    explicit PausingDatabase(std::shared_ptr<Database> inner) : m_inner(std::move(inner)) {}

    QCoro::Task<qint64> execute(QString sql, QVariantList params) override
    {
        const bool storesRecord = sql.startsWith(QLatin1String("INSERT INTO properties"));
        if (storesRecord)
            pausePoint(QStringLiteral("record"));
        QCoro::Task<qint64> running = m_inner->execute(std::move(sql), std::move(params));
        const qint64 changed = co_await std::move(running);
        if (storesRecord)
            pausePoint(QStringLiteral("recorded"));
        co_return changed;
    }

    QCoro::Task<qint64> executeEach(QString sql, QList<QVariantList> paramSets) override
    {
        return m_inner->executeEach(std::move(sql), std::move(paramSets));
    }

    QCoro::Task<QList<Row>> select(QString sql, QVariantList params) override
    {
        // An import looks for the installed copy once its package is verified.
        if (sql.startsWith(QLatin1String("SELECT * FROM properties WHERE project_id")))
            pausePoint(QStringLiteral("verify"));
        return m_inner->select(std::move(sql), std::move(params));
    }

    QCoro::Task<> close() override { return m_inner->close(); }

private:
    std::shared_ptr<Database> m_inner;
};

class PausingHostServices final : public LocalHostServices {
public:
    using LocalHostServices::LocalHostServices;

    QCoro::Task<> writeFile(QString path, QByteArray data) override
    {
        pausePoint(QStringLiteral("write"));
        return LocalHostServices::writeFile(std::move(path), std::move(data));
    }

    QCoro::Task<> movePath(QString from, QString to) override
    {
        pausePoint(QStringLiteral("move"));
        return LocalHostServices::movePath(std::move(from), std::move(to));
    }

    QCoro::Task<std::shared_ptr<Database>> openDatabase(QString relativeName) override
    {
        QCoro::Task<std::shared_ptr<Database>> opening = LocalHostServices::openDatabase(std::move(relativeName));
        std::shared_ptr<Database> database = co_await std::move(opening);
        co_return std::make_shared<PausingDatabase>(std::move(database));
    }
};

} // namespace

std::shared_ptr<LocalHostServices> libraryHostServices(const QString &dataDirectory)
{
    if (target())
        return std::make_shared<PausingHostServices>(dataDirectory);
    return std::make_shared<LocalHostServices>(dataDirectory);
}

} // namespace kavira::cli
