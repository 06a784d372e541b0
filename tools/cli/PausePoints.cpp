/*
 * Lets a run of the tool stop at one named point of an import and wait there for a line on stdin.
 * The KAVIRA_PAUSE_AT variable chooses the point as "point" or "point:occurrence". When the
 * variable is set, libraryHostServices returns host services that pause before each file write and
 * each path move. Their databases pause before and after each statement that inserts into
 * properties. pausePoint counts the arrivals at the chosen point and blocks only on the chosen
 * occurrence.
 */
#include "PausePoints.h"

#include "Commands.h"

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
    // Runs on the first call only. "move:3" gives point move with occurrence 3, and "write" keeps
    // the default of 1. A count that is not a number gives 0, and the arrival counter, which
    // starts at 1, never equals 0.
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

// Passes every statement on, pausing around the one that stores a record.
class PausingDatabase final : public Database {
public:
    explicit PausingDatabase(std::shared_ptr<Database> inner) : m_inner(std::move(inner)) {}

    QCoro::Task<qint64> execute(QString sql, QVariantList params) override
    {
        // Only SQL text that begins with exactly this prefix counts. executeEach and select are
        // passed on without any pause.
        const bool storesRecord = sql.startsWith(QLatin1String("INSERT INTO properties"));
        if (storesRecord)
            pausePoint(QStringLiteral("record"));
        QCoro::Task<qint64> running = m_inner->execute(std::move(sql), std::move(params));
        const qint64 changed = co_await std::move(running);
        // "recorded" is reached only after the inner insert has completed, so a kill there leaves
        // the row stored.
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
        return m_inner->select(std::move(sql), std::move(params));
    }

    QCoro::Task<> close() override { return m_inner->close(); }

private:
    std::shared_ptr<Database> m_inner;
};

class PausingHostServices final : public LocalHostServices {
public:
    using LocalHostServices::LocalHostServices;

    // The pause comes before the write task is even created, so nothing of this file has been
    // written yet when the run blocks.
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
        // Every database opened through these services is wrapped, so the insert pauses apply to
        // each of them.
        co_return std::make_shared<PausingDatabase>(std::move(database));
    }
};

} // namespace

void pausePoint(const QString &point)
{
    const std::optional<Target> &wanted = target();
    if (!wanted || wanted->point != point)
        return;
    // Only arrivals at the wanted point are counted, since any other point returns above. The
    // counter lasts for the whole process, so every arrival after the chosen one passes straight
    // through.
    static QHash<QString, int> reached;
    if (++reached[point] != wanted->occurrence)
        return;
    // Prints the variable's raw value, for example "paused at move:3", and flushes at once, so a
    // test reading stderr sees it before the run blocks.
    printErr(QStringLiteral("paused at %1").arg(qEnvironmentVariable(kVariable)));
    std::fflush(stderr);
    // Blocks the main thread, so nothing of the import moves on meanwhile.
    for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
    }
}

std::shared_ptr<LocalHostServices> libraryHostServices(const QString &dataDirectory)
{
    // Chooses the pausing services only when the variable names a point; otherwise it returns the
    // same plain services as LibraryHost.cpp.
    if (target())
        return std::make_shared<PausingHostServices>(dataDirectory);
    return std::make_shared<LocalHostServices>(dataDirectory);
}

} // namespace kavira::cli
