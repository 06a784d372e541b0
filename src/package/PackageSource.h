#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

namespace kavira {

// The bytes of a package file, read where they lie: held in memory (what a
// download delivers) or in a file on disk, which is read piece by piece as
// it is needed and never held whole. Copies share the same bytes or file.
//
// A file is opened once, and every later read checks that it is still the
// file that was opened and has not been written to since (size, modification
// and status-change times): a package that changes between its verification
// and its installation fails with an error instead of installing bytes that
// were never verified. A file is read, never mapped: a file cut short under
// a mapping would end the process.
class PackageSource {
public:
    PackageSource() = default;
    // The bytes of a whole package in memory.
    PackageSource(QByteArray bytes); // NOLINT(google-explicit-constructor): bytes are a package as they are

    // Opens the file at `path`; fails with kavira::Error "Could not read
    // {path}: {reason}".
    static PackageSource openFile(const QString &path);
    // The same, holding `owner` for as long as any copy of the source lives
    // and letting go of it after the file is closed: the owner of a file
    // made only to be imported (a download's) removes it when it goes.
    static PackageSource openFile(const QString &path, std::shared_ptr<const void> owner);

    qint64 size() const;
    bool isEmpty() const { return size() == 0; }

    // The bytes, when they are held in memory; null for a file.
    const QByteArray *bytes() const;

    // For a file: a new, independent handle on it (its own read position),
    // for one reader at a time. Fails with kavira::Error when the file cannot
    // be opened again or is no longer the one that was opened.
    std::unique_ptr<QFile> reopen() const;

    // Fails with kavira::Error when the file changed since it was opened;
    // nothing for bytes in memory.
    void checkUnchanged() const;

private:
    struct File;
    QByteArray m_bytes;
    std::shared_ptr<const File> m_file;
};

} // namespace kavira
