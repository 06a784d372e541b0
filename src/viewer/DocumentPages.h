#pragma once

#include <QObject>
#include <QPdfDocument>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// The document window's state: whether the document could be read, which
// page shows, where the page buttons lead, and the zoom steps between 25 %
// and 400 %. PdfWindow.qml binds to it; the document reports its status and
// pages, the page view the page it shows.
class DocumentPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY pagesChanged)
    Q_PROPERTY(QPdfDocument::Status status READ status WRITE setStatus NOTIFY pagesChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY pagesChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY pagesChanged)
    // as the document gives it; counts only once it is ready
    Q_PROPERTY(int pageCount READ pageCount WRITE setPageCount NOTIFY pagesChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pagesChanged) // from 0
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY pagesChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY pagesChanged)
    Q_PROPERTY(QString pageLabel READ pageLabel NOTIFY pagesChanged)
    // apart from the pages: the view's scale changes its page, never the zoom
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged) // 1 = 100 %
    Q_PROPERTY(QString zoomLabel READ zoomLabel NOTIFY zoomChanged)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY zoomChanged)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY zoomChanged)

public:
    explicit DocumentPages(QObject *parent = nullptr);

    QString locale() const { return m_locale; }
    void setLocale(const QString &locale);
    QPdfDocument::Status status() const { return m_status; }
    void setStatus(QPdfDocument::Status status);
    bool ready() const { return m_status == QPdfDocument::Status::Ready; }
    bool failed() const { return m_status == QPdfDocument::Status::Error; }
    int pageCount() const { return ready() ? m_pageCount : 0; }
    void setPageCount(int count);
    int page() const { return m_page; }
    // kept inside the document
    void setPage(int page);
    bool hasPrevious() const { return m_page > 0; }
    bool hasNext() const { return m_page + 1 < pageCount(); }
    // "Page 1 of 2", empty while the document has no pages
    QString pageLabel() const;
    double zoom() const;
    QString zoomLabel() const;
    bool canZoomIn() const;
    bool canZoomOut() const;

    // The page the previous and next buttons lead to.
    Q_INVOKABLE int previousPage() const;
    Q_INVOKABLE int nextPage() const;
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();

signals:
    void pagesChanged();
    void zoomChanged();

private:
    QString m_locale;
    QPdfDocument::Status m_status = QPdfDocument::Status::Null;
    int m_pageCount = 0;
    int m_page = 0;
    int m_zoomStep;
};

} // namespace kavira
