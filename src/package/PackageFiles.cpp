#include "package/PackageFiles.h"

namespace kavira {

void PackageFiles::insert(const QString &path, QByteArray bytes)
{
    if (const auto found = m_index.constFind(path); found != m_index.constEnd()) {
        m_entries[*found].second = std::move(bytes);
        return;
    }
    m_index.insert(path, m_entries.size());
    m_entries.append({path, std::move(bytes)});
}

const QByteArray *PackageFiles::find(const QString &path) const
{
    if (const auto found = m_index.constFind(path); found != m_index.constEnd())
        return &m_entries[*found].second;
    return nullptr;
}

} // namespace kavira
