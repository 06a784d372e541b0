/*
 * Keeps the open documents as a flat list model: open appends a row under a new key, close removes
 * the row holding a key, and closeAll resets the model. Keys come from a counter that only rises,
 * so a delegate can name its window by key while its row number shifts as rows before it close.
 */
#include "viewer/OpenDocuments.h"

#include <algorithm>

namespace kavira {

int OpenDocuments::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OpenDocuments::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Key:
        return row.key;
    case Source:
        return row.document.source;
    case DocumentTitle:
        return row.document.documentTitle;
    case Texts:
        return row.document.texts;
    case Locale:
        return row.document.locale;
    case Dir:
        return row.document.dir;
    default:
        return {};
    }
}

QHash<int, QByteArray> OpenDocuments::roleNames() const
{
    // The names are PdfWindow's required properties, which delegates fill
    // by name.
    return {{Key, "key"},       {Source, "source"}, {DocumentTitle, "documentTitle"},
            {Texts, "texts"},   {Locale, "locale"}, {Dir, "dir"}};
}

void OpenDocuments::open(OpenDocument document)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append({m_nextKey++, std::move(document)});
    endInsertRows();
}

void OpenDocuments::close(int key)
{
    // A linear search by key, since rows move; with keys 1, 2 and 3 and key 2 closed, key 3 sits
    // at row 1.
    const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(), [key](const Row &row) { return row.key == key; });
    if (found == m_rows.cend())
        return;
    const int row = int(found - m_rows.cbegin());
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void OpenDocuments::closeAll()
{
    if (m_rows.isEmpty())
        return;
    // One reset rather than a removal per row; an empty list emits nothing at all.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

} // namespace kavira
