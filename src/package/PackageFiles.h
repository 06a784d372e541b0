#pragma once

#include "package/ZipArchive.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace kavira {

// An ordered map from archive path to a file: the verified files of a
// package, in the order of its checksum list. Paths are unique.
//
// The files are not held in memory: each is read from the package (in
// memory or on disk) when it is asked for, so a package is never held twice
// and its files never all at once. Reading from a package file that has
// changed since it was opened fails with kavira::Error. Copies share the
// package; any thread may read, one read at a time.
class PackageFiles {
public:
    using Entry = std::pair<QString, QByteArray>;

    PackageFiles() = default;
    // Files read through `archive`, once they are appended.
    explicit PackageFiles(std::unique_ptr<ZipArchive> archive);

    // Adds the archive's entry at the end, under `path`.
    void append(const QString &path, const ZipArchive::Entry &entry);

    // The bytes stored under exactly that path, or nothing. Throws
    // kavira::Error when they cannot be read.
    std::optional<QByteArray> find(const QString &path) const;
    bool contains(const QString &path) const { return m_index.contains(path); }

    qsizetype size() const { return m_paths.size(); }
    bool isEmpty() const { return m_paths.isEmpty(); }
    const QString &path(qsizetype index) const { return m_paths[index]; }

    // The index-th file's bytes into `out`, resized to fit: memory `out`
    // holds already is used again when it is large enough and not shared.
    void readInto(qsizetype index, QByteArray &out) const;

    // The same paths in the same order, with the same bytes (read to compare).
    bool operator==(const PackageFiles &other) const;

    // Walks the files in order; each step reads one file.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Entry;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = Entry;

        const_iterator(const PackageFiles *files, qsizetype index) : m_files(files), m_index(index) {}
        Entry operator*() const;
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const PackageFiles *m_files;
        qsizetype m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Reader;
    std::shared_ptr<Reader> m_reader;
    QList<QString> m_paths;
    QList<ZipArchive::Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

} // namespace kavira
