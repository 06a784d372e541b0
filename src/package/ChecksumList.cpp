/*
 * Keeps the entries in a list, which holds the file order, and a hash from path to list index, so
 * a lookup or a repeated path goes straight to the existing slot.
 */
#include "package/ChecksumList.h"

namespace kavira {

void ChecksumList::insert(const QString &path, const QString &digest)
{
    if (const auto found = m_index.constFind(path); found != m_index.constEnd()) {
        m_entries[*found].digest = digest;
        return;
    }
    // The index is taken before the append, so it equals the new entry's position.
    m_index.insert(path, m_entries.size());
    m_entries.append({path, digest});
}

std::optional<QString> ChecksumList::digest(const QString &path) const
{
    if (const auto found = m_index.constFind(path); found != m_index.constEnd())
        return m_entries[*found].digest;
    return std::nullopt;
}

} // namespace kavira
