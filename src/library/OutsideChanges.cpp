#include "library/OutsideChanges.h"

#include <QTimer>

#include <optional>

namespace kavira {

namespace {

// Shared by the timer and every look in flight, so a look that completes
// after the subscription ended finds `changed` empty and does nothing.
struct Watch {
    std::shared_ptr<Database> db;
    std::function<void()> changed;
    std::optional<qint64> seen;
    bool looking = false;
};

QCoro::Task<> look(std::shared_ptr<Watch> watch)
{
    watch->looking = true;
    std::optional<qint64> version;
    try {
        QCoro::Task<QList<Database::Row>> asking = watch->db->select(QStringLiteral("PRAGMA data_version"));
        const QList<Database::Row> rows = co_await std::move(asking);
        if (!rows.isEmpty())
            version = rows.first().value(QStringLiteral("data_version")).toLongLong();
    } catch (const std::exception &) {
        // a busy or closed database: the next look tries again
    }
    watch->looking = false;
    if (!version)
        co_return;
    const bool changedElsewhere = watch->seen && *watch->seen != *version;
    watch->seen = version;
    if (changedElsewhere && watch->changed)
        watch->changed();
}

} // namespace

Unsubscribe watchOutsideChanges(std::shared_ptr<Database> db, std::chrono::milliseconds interval,
                                std::function<void()> changed)
{
    auto watch = std::make_shared<Watch>();
    watch->db = std::move(db);
    watch->changed = std::move(changed);
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(interval);
    QObject::connect(timer.get(), &QTimer::timeout, [watch] {
        // a slow database is not asked again before it answered
        if (!watch->looking)
            look(watch);
    });
    timer->start();
    look(watch);
    return [watch, timer] {
        timer->stop();
        watch->changed = nullptr;
    };
}

} // namespace kavira
