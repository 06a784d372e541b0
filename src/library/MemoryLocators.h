#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace kavira {

// Locators for files that live only in memory (demo mode), the counterpart of
// a desktop file's display locator. The loaders of the user interface turn a
// locator of this form back into its bytes; it stays valid until released.
// Safe to use from any thread, since images are decoded on worker threads.
namespace MemoryLocators {

inline const QString kScheme = QStringLiteral("kavira-memory");

// Makes a new locator over these bytes: "kavira-memory:", a UUID, and, when
// given, "/" and the file's name (percent-encoded), which tells what kind of
// file it is as a desktop file's name does.
QString make(QByteArray bytes, const QString &fileName = {});
bool isMemoryLocator(const QString &locator);
bool isMemoryLocator(const QUrl &locator);
// The bytes of a live locator, given as text or as the URL a loader holds
// (whose name part may be encoded otherwise); nothing once it is released
// or unknown.
std::optional<QByteArray> bytes(const QString &locator);
std::optional<QByteArray> bytes(const QUrl &locator);
void release(const QString &locator);

} // namespace MemoryLocators

} // namespace kavira
