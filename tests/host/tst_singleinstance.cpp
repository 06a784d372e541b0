#include "host/SingleInstance.h"
#include "i18n/LibraryStrings.h"

#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using kavira::SingleInstance;

// Runs the real kavira-viewer binary against a private runtime and data
// directory, as a user's second launch would.
class SingleInstanceTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_data;

    std::unique_ptr<QProcess> startViewer(const QStringList &arguments, const QString &language = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
        // no stored language choice: the system's decides
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_data.path());
        if (!language.isEmpty()) {
            env.insert(QStringLiteral("LC_ALL"), language);
            env.insert(QStringLiteral("LANGUAGE"), language.section(u'.', 0, 0));
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(m_data.path());
        process->start(QStringLiteral(KAVIRA_VIEWER_BIN), arguments);
        return process;
    }

    qint64 lockOwner() const
    {
        qint64 pid = 0;
        QString host, app;
        QLockFile(SingleInstance(m_runtime.path()).lockPath()).getLockInfo(&pid, &host, &app);
        return pid;
    }

    static bool finishedWith(QProcess &process, int status)
    {
        return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == status;
    }

private slots:
    void init()
    {
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void secondLaunchHandsOverItsCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("with a link") << QStringList{QStringLiteral("kavira://import?url=http%3A%2F%2F127.0.0.1%2Fp.kavira&name=Villa")};
        QTest::newRow("without arguments") << QStringList{};
        QTest::newRow("with a package path") << QStringList{QStringLiteral("/tmp/Villa.kavira")};
    }

    // The primary here is in the test process, so we can see exactly what the
    // real second process hands over and that it waits for the answer.
    void secondLaunchHandsOverItsCommandLine()
    {
        QFETCH(QStringList, arguments);
        SingleInstance primary(m_runtime.path());
        QCOMPARE(primary.claim(QStringLiteral("/"), {}), SingleInstance::Role::Primary);
        QSignalSpy handedOver(&primary, &SingleInstance::handedOver);

        auto second = startViewer(arguments);
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 10000);
        QVERIFY(finishedWith(*second, 0));
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver.first().at(0).toString(), m_data.path());
        QCOMPARE(handedOver.first().at(1).toStringList(), arguments);
    }

    void aSecondLaunchGivesUpOnAFrozenInstance_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << QStringLiteral("en_US.UTF-8")
                                 << kavira::libraryStrings(u"en").text.viewerNotAnswering;
        QTest::newRow("Hebrew") << QStringLiteral("he_IL.UTF-8") << kavira::libraryStrings(u"he").text.viewerNotAnswering;
    }

    // The primary holds the lock and its socket takes connections, but its
    // event loop never runs (this test blocks it): the second process gives
    // up after a few seconds, says why in the user's language, and fails.
    void aSecondLaunchGivesUpOnAFrozenInstance()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        SingleInstance primary(m_runtime.path());
        QCOMPARE(primary.claim(QStringLiteral("/"), {}), SingleInstance::Role::Primary);
        QSignalSpy handedOver(&primary, &SingleInstance::handedOver);

        auto second = startViewer({QStringLiteral("kavira://import?url=http%3A%2F%2F127.0.0.1%2Fp.kavira")}, language);
        // Blocks this thread, so the primary cannot answer; far longer than
        // the hand-over may take, far shorter than a hang.
        QVERIFY(second->waitForFinished(60000));

        QVERIFY(finishedWith(*second, 1));
        const QStringList lines = QString::fromUtf8(second->readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), message);
        QCOMPARE(lines.value(1), QStringLiteral("error while running Kavira Viewer"));
        QVERIFY(second->readAllStandardOutput().isEmpty());
        QCOMPARE(handedOver.size(), 0);
    }

    void realInstancesKeepOneWindowAndSurviveACrash()
    {
        auto first = startViewer({});
        QVERIFY(first->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), first->processId(), 10000);

        auto second = startViewer({QStringLiteral("kavira://import?url=x")});
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 10000);
        QVERIFY(finishedWith(*second, 0));
        QCOMPARE(first->state(), QProcess::Running);

        // A crash leaves the lock and the socket behind; the next start takes over.
        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished());
        auto next = startViewer({});
        QVERIFY(next->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(), next->processId(), 10000);
        QCOMPARE(next->state(), QProcess::Running);
        next->terminate();
        QVERIFY(next->waitForFinished());
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
