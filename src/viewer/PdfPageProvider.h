#pragma once

#include <QQuickAsyncImageProvider>

namespace kavira {

// Draws the pages of a PDF for the document window, off the UI thread:
// image://pdfpage/<page from 0>/<the file's display locator>, at the
// requested size. Each request reads the file with a document of its own,
// so no page is ever drawn from a document another thread is using.
class PdfPageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *kId = "pdfpage";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};

} // namespace kavira
