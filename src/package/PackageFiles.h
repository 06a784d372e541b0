#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace kavira {

// An ordered map from archive path to a file's bytes: the verified files of a
// package, in the order of its checksum list. Paths are unique.
class PackageFiles {
public:
    using Entry = std::pair<QString, QByteArray>;

    // Adds a path at the end; a path that is there already has its bytes replaced in place.
    void insert(const QString &path, QByteArray bytes);

    // The bytes stored under exactly that path, or nullptr.
    const QByteArray *find(const QString &path) const;
    bool contains(const QString &path) const { return m_index.contains(path); }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    bool operator==(const PackageFiles &other) const { return m_entries == other.m_entries; }

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

} // namespace kavira
