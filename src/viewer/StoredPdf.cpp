#include "viewer/StoredPdf.h"

#include "library/MemoryLocators.h"

namespace kavira {

StoredPdf::StoredPdf(QObject *parent) : QObject(parent)
{
    connect(&m_document, &QPdfDocument::statusChanged, this, &StoredPdf::statusChanged);
    connect(&m_document, &QPdfDocument::pageCountChanged, this, &StoredPdf::pageCountChanged);
}

void StoredPdf::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    m_document.close();
    m_bytes.close();
    if (!MemoryLocators::isMemoryLocator(source)) {
        // anything but a local file fails as a missing one
        m_document.load(source.isLocalFile() ? source.toLocalFile() : QString());
        return;
    }
    // A released locator reads as an empty file, which is no document.
    m_bytes.setData(MemoryLocators::bytes(source).value_or(QByteArray()));
    m_bytes.open(QIODevice::ReadOnly);
    m_document.load(&m_bytes);
}

} // namespace kavira
