#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kavira::testing {

// Files the overlays open, written into `dir`; each gives its display
// locator (a file URL). Empty when the file cannot be written.

// A JPEG picture of one colour.
QString writePicture(const QTemporaryDir &dir, const QString &name, QSize size, const QColor &colour);
// A silent MP4 film of `seconds` at 10 pictures a second, each second a
// little lighter than the one before.
QString writeFilm(const QTemporaryDir &dir, const QString &name, int seconds);
// A PDF of one page per list of lines.
QString writePdf(const QTemporaryDir &dir, const QString &name, const QList<QStringList> &pages);
// Any bytes under that name.
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);

// The same file as demo mode holds it: its bytes under an in-memory locator
// that carries the file's name. Empty when the file cannot be read.
QString inMemory(const QString &fileLocator);

} // namespace kavira::testing
