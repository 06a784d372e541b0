#pragma once

#include <QBuffer>
#include <QObject>
#include <QPdfDocument>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// The PDF a document window shows, read by its display locator: a file on
// disk, or in demo mode the bytes of a file that lives only in memory, which
// Qt's own PdfDocument (local files only) cannot open. What the window reads
// of it: whether it loaded, its pages and their sizes.
class StoredPdf : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QPdfDocument::Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
public:
    explicit StoredPdf(QObject *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QPdfDocument::Status status() const { return m_document.status(); }
    int pageCount() const { return m_document.pageCount(); }
    // in points; empty for a page the document does not have
    Q_INVOKABLE QSizeF pagePointSize(int page) const { return m_document.pagePointSize(page); }

signals:
    void sourceChanged();
    void statusChanged();
    void pageCountChanged();

private:
    QUrl m_source;
    // what an in-memory document is read from, for as long as the document
    QBuffer m_bytes;
    QPdfDocument m_document;
};

} // namespace kavira
