#include "sync/ClaimHolderProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

namespace kavira {

namespace {

// "{boot id} {start}", where {start} is field 22 of /proc/{pid}/stat: the
// clock ticks from the machine's boot to the process's start. Together they
// name one process for good, however process ids are used again; empty
// where the system has no /proc (the claim then lapses by time alone) or
// when no process has this id.
QString processStart(qint64 pid)
{
#ifdef Q_OS_LINUX
    const QByteArray boot = QSysInfo::bootUniqueId();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (boot.isEmpty() || pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The command name in field 2 is in parentheses and may hold spaces and
    // parentheses itself; the fields after its last ")" are plain.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    constexpr int kStartField = 22 - 3; // fields[0] is field 3
    if (fields.size() <= kStartField)
        return {};
    return QString::fromLatin1(boot + ' ' + fields.at(kStartField));
#else
    Q_UNUSED(pid);
    return {};
#endif
}

QString bootOf(const QString &start)
{
    return start.section(QLatin1Char(' '), 0, 0);
}

} // namespace

SyncClaimHolder claimHolderOfThisProcess(const QString &id)
{
    const qint64 pid = QCoreApplication::applicationPid();
    return SyncClaimHolder{id, QSysInfo::machineHostName(), pid, processStart(pid)};
}

bool claimHolderHasEnded(const SyncClaimHolder &holder)
{
    // A machine that cannot tell its own start cannot judge another's.
    const QString mine = processStart(QCoreApplication::applicationPid());
    if (holder.host != QSysInfo::machineHostName() || holder.started.isEmpty() || mine.isEmpty())
        return false;
    if (bootOf(holder.started) != bootOf(mine))
        return true; // the machine has started again since: every process of before has ended
    return processStart(holder.pid) != holder.started;
}

} // namespace kavira
