#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kavira {

// The one log the application keeps: what went wrong when a tour could not
// be opened, for whoever helps the user afterwards. One line per failure,
// the time (as the store writes times) then the text, appended to
// {logs}/viewer.log on a worker thread. A log that cannot be written is
// given up silently: the user has seen the banner already.
class DiagnosticLog {
public:
    // An empty directory keeps no log (demo mode writes nothing to disk).
    explicit DiagnosticLog(QString directory);

    QString filePath() const;
    QCoro::Task<> append(QString text) const;

private:
    QString m_directory;
};

} // namespace kavira
