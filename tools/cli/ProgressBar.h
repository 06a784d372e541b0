#pragma once

#include "acquisition/DownloadProgress.h"

#include <QString>

namespace kavira::cli {

// A download's progress on one line of standard error, redrawn in place,
// only when standard error is a terminal (a log or a pipe gets nothing):
//   {label}  [#########...........]  45%  12.3 MB / 27.0 MB
// or, while the total is unknown, the bytes received only:
//   {label}  12.3 MB
class ProgressBar {
public:
    explicit ProgressBar(QString label);
    ~ProgressBar();

    void show(const DownloadProgress &progress);
    // A line of its own above the bar (a failed attempt before the retry).
    void note(const QString &line);
    // Takes the bar off the screen, so what follows starts on a clean line.
    void clear();

private:
    void draw(const QString &text);

    QString m_label;
    bool m_enabled;
    QString m_shown;
};

} // namespace kavira::cli
