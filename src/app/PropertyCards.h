#pragma once

#include "i18n/LibraryStrings.h"
#include "library/PropertyRecord.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// The cards of the library grid: one row per shown property, in order, with
// every text a card shows already composed in the current language. Texts
// that hold a version or a size are separate roles, since they read left to
// right in both languages.
class PropertyCards : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library application makes the cards.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        ProjectIdRole = Qt::UserRole + 1,
        NameRole,
        AddressRole,      // empty when the property has none
        VersionRole,      // "v3"
        FloorsRole,       // "2 floors"
        PositionsRole,    // "9 positions"
        SizeRole,         // "4.8 MB"
        ImportedOnRole,   // "Imported 01/05/2024 · ✓ available offline"
        CollectionRole,   // the collection's name, or the text that offers one
        HasSourceUrlRole, // downloaded, so it can be checked for an update
        CoverSourceRole,  // image URL of the cover; empty without one
        CoverAltRole,
    };

    explicit PropertyCards(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<PropertyRecord> &records() const { return m_records; }
    // The row of the property's card, or -1 when it is not shown.
    Q_INVOKABLE int indexOf(const QString &projectId) const;

    // A new list of cards: the view starts again from the top.
    void setRecords(QList<PropertyRecord> records);
    // The same list as stored anew: cards of properties that stay keep
    // their place, their focus and their delegates; only the cards that
    // went, came, moved or changed are told to the view.
    void updateRecords(const QList<PropertyRecord> &records);
    // Only the covers change: the cards stay where they are.
    void setCovers(QHash<QString, QString> covers);
    // Only the texts change: the cards stay where they are.
    void setStrings(const LibraryStrings &strings);

signals:
    void countChanged();

private:
    QList<PropertyRecord> m_records;
    QHash<QString, QString> m_covers;
    const LibraryStrings *m_strings;
};

} // namespace kavira
