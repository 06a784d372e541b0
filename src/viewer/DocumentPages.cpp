/*
 * Holds a PDF window's page index and zoom step for QML. The status and page-count setters, and
 * setPage, keep the page clamped to what pageCount() reports, which is 0 until the status is
 * Ready, and emit pagesChanged. Zoom is an index into a fixed step table, moved only by zoomIn and
 * zoomOut, which emit zoomChanged.
 */
#include "viewer/DocumentPages.h"

#include "i18n/OverlayTexts.h"

#include <array>

namespace kavira {

namespace {

constexpr std::array kZoomSteps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Index of 1.0 in kZoomSteps, so a new window starts at 100 %.
constexpr int kActualSize = 3;

} // namespace

DocumentPages::DocumentPages(QObject *parent) : QObject(parent), m_zoomStep(kActualSize) {}

void DocumentPages::setLocale(const QString &locale)
{
    m_locale = locale;
    emit pagesChanged();
}

void DocumentPages::setStatus(QPdfDocument::Status status)
{
    m_status = status;
    // Re-clamped because pageCount() depends on the status: before Ready it reads 0, and max(0, …)
    // keeps the upper bound at 0 rather than -1.
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    emit pagesChanged();
}

void DocumentPages::setPageCount(int count)
{
    m_pageCount = std::max(0, count);
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    emit pagesChanged();
}

void DocumentPages::setPage(int page)
{
    const int kept = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (kept == m_page)
        return;
    m_page = kept;
    emit pagesChanged();
}

QString DocumentPages::pageLabel() const
{
    return pageCount() > 0 ? overlayTexts(m_locale).pageOfCount(m_page + 1, pageCount()) : QString();
}

double DocumentPages::zoom() const
{
    return kZoomSteps[m_zoomStep];
}

QString DocumentPages::zoomLabel() const
{
    // Step 4 gives 1.25 × 100, shown as "125 %".
    return QStringLiteral("%1 %").arg(qRound(zoom() * 100));
}

bool DocumentPages::canZoomIn() const
{
    return m_zoomStep + 1 < int(kZoomSteps.size());
}

bool DocumentPages::canZoomOut() const
{
    return m_zoomStep > 0;
}

int DocumentPages::previousPage() const
{
    return std::max(0, m_page - 1);
}

int DocumentPages::nextPage() const
{
    return std::clamp(m_page + 1, 0, std::max(0, pageCount() - 1));
}

void DocumentPages::zoomIn()
{
    if (!canZoomIn())
        return;
    ++m_zoomStep;
    emit zoomChanged();
}

void DocumentPages::zoomOut()
{
    if (!canZoomOut())
        return;
    --m_zoomStep;
    emit zoomChanged();
}

} // namespace kavira
