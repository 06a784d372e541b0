#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// One document a visitor opened: what its window shows and in which language.
struct OpenDocument {
    QUrl source;
    QString documentTitle;
    QVariantMap texts; // OverlayTexts::textMap
    QString locale;
    QString dir;
};

// The documents open in windows of the application's own, as rows a QML
// Instantiator turns into PdfWindows. Opening one adds a row; closing its
// window removes it, which takes the window away.
class OpenDocuments : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The opener keeps the open documents.")
public:
    enum Role { Key = Qt::UserRole + 1, Source, DocumentTitle, Texts, Locale, Dir };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void open(OpenDocument document);
    // The row of that key goes; an unknown key (a window closed twice) is
    // no fault.
    Q_INVOKABLE void close(int key);
    void closeAll();

private:
    struct Row {
        int key;
        OpenDocument document;
    };
    QList<Row> m_rows;
    int m_nextKey = 1;
};

} // namespace kavira
