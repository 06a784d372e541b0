// A tied wait hands control back to its coroutine only while the owner
// lives: the value or the failure it waited for otherwise, OwnerGone and no
// step further once the owner has been destroyed during the wait.

#include "core/Error.h"
#include "core/OwnerTie.h"
#include "support/TaskOutcome.h"

#include <QCoro/QCoroSignal>
#include <QPromise>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace kavira;

namespace {

// What the awaited work does once the test lets it go on.
enum class Job { Value, NoValue, Failure, Future };

class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

QCoro::Task<int> valueAfter(Gate *gate, bool fail)
{
    co_await qCoro(gate, &Gate::opened);
    if (fail)
        throw Error(QStringLiteral("the work failed"));
    co_return 7;
}

QCoro::Task<> nothingAfter(Gate *gate)
{
    co_await qCoro(gate, &Gate::opened);
}

// What the waiting coroutine left behind, kept apart from its owner.
struct Seen {
    // what the code after the wait saw; unset while it has not run
    std::optional<QString> after;
    // the coroutine's locals still alive
    int liveLocals = 0;
};

struct Local {
    explicit Local(Seen &seen) : seen(seen) { ++seen.liveLocals; }
    ~Local() { --seen.liveLocals; }
    Seen &seen;
};

class Owner : public QObject {
public:
    QCoro::Task<> wait(Job job, Gate *gate, QFuture<int> future, Seen *seen)
    {
        const Local local(*seen);
        try {
            switch (job) {
            case Job::Value:
            case Job::Failure: {
                QCoro::Task<int> working = valueAfter(gate, job == Job::Failure);
                seen->after = QString::number(co_await tiedTo(this, std::move(working)));
                break;
            }
            case Job::NoValue: {
                QCoro::Task<> working = nothingAfter(gate);
                co_await tiedTo(this, std::move(working));
                seen->after = QStringLiteral("done");
                break;
            }
            case Job::Future:
                seen->after = QString::number(co_await tiedTo(this, std::move(future)));
                break;
            }
        } catch (const Error &error) {
            seen->after = error.message();
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Job)

class OwnerTieTest : public QObject {
    Q_OBJECT

private slots:
    void aWaitEndsWithItsOwner_data()
    {
        QTest::addColumn<Job>("job");
        QTest::addColumn<QString>("seenWhileAlive");
        QTest::newRow("a value") << Job::Value << QStringLiteral("7");
        QTest::newRow("no value") << Job::NoValue << QStringLiteral("done");
        QTest::newRow("a failure") << Job::Failure << QStringLiteral("the work failed");
        QTest::newRow("a worker's future") << Job::Future << QStringLiteral("7");
    }

    void aWaitEndsWithItsOwner()
    {
        QFETCH(Job, job);
        QFETCH(QString, seenWhileAlive);
        for (const bool ownerLives : {true, false}) {
            Gate gate;
            QPromise<int> promise;
            promise.start();
            Seen seen;
            auto owner = std::make_unique<Owner>();
            QCoro::Task<> waiting = owner->wait(job, &gate, promise.future(), &seen);
            QVERIFY(!waiting.isReady());
            QCOMPARE(seen.liveLocals, 1);
            if (!ownerLives)
                owner.reset();
            QTimer::singleShot(0, &gate, [&gate, &promise] {
                promise.addResult(7);
                promise.finish();
                emit gate.opened();
            });
            bool ownerGone = false;
            try {
                test::await(std::move(waiting));
            } catch (const OwnerGone &) {
                ownerGone = true;
            }
            QCOMPARE(ownerGone, !ownerLives);
            QCOMPARE(seen.after, ownerLives ? std::optional<QString>(seenWhileAlive) : std::nullopt);
            // the coroutine has ended either way, its locals with it
            QCOMPARE(seen.liveLocals, 0);
        }
    }
};

QTEST_GUILESS_MAIN(OwnerTieTest)
#include "tst_ownertie.moc"
