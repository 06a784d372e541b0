/*
 * Draws one PDF page per image request on the global thread pool. requestImageResponse creates a
 * PageResponse and starts it there; run draws and then emits finished, after which the image or
 * the error string is read from the response. The id splits at its first slash into a page number
 * and a locator, which is either a local file or an in-memory locator read through a buffer.
 */
#include "viewer/PdfPageProvider.h"

#include "library/MemoryLocators.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QRunnable>
#include <QThreadPool>
#include <QUrl>

namespace kavira {

namespace {

// a page drawn wider than this is drawn at this width: a zoomed-in page of
// a large plan would otherwise take hundreds of megabytes
constexpr int kMaxPageWidth = 4096;

class PageResponse : public QQuickImageResponse, public QRunnable {
public:
    PageResponse(QString id, QSize requestedSize) : m_id(std::move(id)), m_requestedSize(requestedSize)
    {
        // The pool must not delete the response when run returns, because the image is read from
        // it after finished.
        setAutoDelete(false);
    }

    QQuickTextureFactory *textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }
    QString errorString() const override { return m_error; }

    void run() override
    {
        draw();
        emit finished();
    }

private:
    void draw()
    {
        const qsizetype slash = m_id.indexOf(QLatin1Char('/'));
        bool isNumber = false;
        const int page = m_id.left(slash).toInt(&isNumber);
        const QUrl file(m_id.mid(slash + 1));
        const bool inMemory = MemoryLocators::isMemoryLocator(file);
        // Without a slash, left(-1) returns the whole id, so an id such as "5" parses as a number;
        // the slash test rejects it.
        if (slash < 0 || !isNumber || !(file.isLocalFile() || inMemory)) {
            m_error = QStringLiteral("Not a page of a stored document: %1").arg(m_id);
            return;
        }
        // Declared before the document, so it is destroyed after it.
        QBuffer bytes; // read by the document for as long as it lives
        QPdfDocument document;
        if (inMemory) {
            bytes.setData(MemoryLocators::bytes(file).value_or(QByteArray()));
            bytes.open(QIODevice::ReadOnly);
            document.load(&bytes);
        } else {
            document.load(file.toLocalFile());
        }
        if (document.status() != QPdfDocument::Status::Ready || page < 0 || page >= document.pageCount()) {
            m_error = QStringLiteral("The page cannot be read");
            return;
        }
        const QSizeF points = document.pagePointSize(page);
        if (points.isEmpty()) {
            m_error = QStringLiteral("The page has no size");
            return;
        }
        // The requested width wins when there is one; a request with no positive width falls back
        // to the page's size in points. For a 595×842-point page, a request of 1000×0 gets its
        // height from the aspect ratio: 1000 × 842 / 595 ≈ 1415.
        QSize size = m_requestedSize.isValid() && m_requestedSize.width() > 0 ? m_requestedSize : points.toSize();
        if (size.height() <= 0)
            size.setHeight(qRound(size.width() * points.height() / points.width()));
        // Only the width is capped: a request 8000 wide on that page is drawn at 4096×5796, with
        // the height kept in proportion.
        if (size.width() > kMaxPageWidth)
            size = QSize(kMaxPageWidth, qRound(kMaxPageWidth * points.height() / points.width()));
        m_image = document.render(page, size);
        if (m_image.isNull())
            m_error = QStringLiteral("The page cannot be drawn");
    }

    const QString m_id;
    const QSize m_requestedSize;
    QImage m_image;
    QString m_error;
};

} // namespace

QQuickImageResponse *PdfPageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto *response = new PageResponse(id, requestedSize);
    QThreadPool::globalInstance()->start(response);
    return response;
}

} // namespace kavira
