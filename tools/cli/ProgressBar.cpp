#include "ProgressBar.h"

#include "i18n/FormatSize.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace kavira::cli {

namespace {

constexpr int kBarWidth = 20;

// Carriage return, the text, and "erase to the end of the line".
void writeOver(const QString &text)
{
    std::fputs(("\r" + text.toUtf8() + "\x1b[K").constData(), stderr);
    std::fflush(stderr);
}

QString progressLine(const QString &label, const DownloadProgress &progress)
{
    if (!progress.total || *progress.total <= 0)
        return QStringLiteral("%1  %2").arg(label, formatSize(progress.received));
    const qint64 total = *progress.total;
    // A body longer than announced is accepted; the bar stops at full.
    const qint64 percent = std::min<qint64>(100, progress.received * 100 / total);
    const int filled = int(percent * kBarWidth / 100);
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char('.'));
    return QStringLiteral("%1  [%2]  %3%  %4 / %5")
        .arg(label, bar)
        .arg(percent, 3)
        .arg(formatSize(progress.received), formatSize(total));
}

} // namespace

ProgressBar::ProgressBar(QString label) : m_label(std::move(label)), m_enabled(::isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar()
{
    clear();
}

void ProgressBar::show(const DownloadProgress &progress)
{
    if (!m_enabled)
        return;
    // Chunks come far more often than the line changes.
    const QString text = progressLine(m_label, progress);
    if (text != m_shown)
        draw(text);
}

void ProgressBar::note(const QString &text)
{
    if (!m_enabled)
        return;
    writeOver(text);
    std::fputs("\n", stderr);
    if (!m_shown.isEmpty())
        writeOver(m_shown);
}

void ProgressBar::clear()
{
    if (!m_shown.isEmpty())
        writeOver(QString());
    m_shown.clear();
}

void ProgressBar::draw(const QString &text)
{
    m_shown = text;
    writeOver(text);
}

} // namespace kavira::cli
