#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kavira {

// The content of checksums.json: archive path -> expected digest (64 lower-case
// hex digits), in the order of the file. Inserting a path that is there already
// keeps its first place and takes the new digest.
class ChecksumList {
public:
    struct Entry {
        QString path;
        QString digest;
        bool operator==(const Entry &) const = default;
    };

    void insert(const QString &path, const QString &digest);

    const QList<Entry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(const QString &path) const { return m_index.contains(path); }
    std::optional<QString> digest(const QString &path) const;

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    bool operator==(const ChecksumList &other) const { return m_entries == other.m_entries; }

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

} // namespace kavira
