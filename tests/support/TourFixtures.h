#pragma once

#include "package/Json.h"

#include <QByteArray>
#include <QString>

namespace kavira::test {

// Small, valid tour documents for tests to change one field at a time.

// A project document with one floor file ("floors/ground.json"), two
// panoramas, one connection, one hotspot, branding and display options.
Json validProjectJson();
// The floor document "floors/ground.json" with two positions.
Json validFloorJson();
// A valid manifest for a package of `assetCount` files.
Json validManifestJson(qint64 assetCount = 3, qint64 totalSize = 1000);

// A JSON value as UTF-8 bytes (pretty-printed).
QByteArray jsonBytes(const Json &value);
// Bytes that look like a JPEG (SOI marker, then pseudo-random bytes from seed).
QByteArray fakeJpeg(int size, quint32 seed = 1);
// Writes a package file, package.kavira, into `folder`, where an open-file
// dialog would find it, and returns its path.
QString writePackageFile(const QString &folder, const QByteArray &bytes);

} // namespace kavira::test
