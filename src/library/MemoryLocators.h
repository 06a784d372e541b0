#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kavira {

// Locators for files that live only in memory (demo mode), the counterpart of
// a desktop file's display locator. The loaders of the user interface turn a
// locator of this form back into its bytes; it stays valid until released.
// Safe to use from any thread, since images are decoded on worker threads.
namespace MemoryLocators {

// Makes a new locator over these bytes ("kavira-memory:" and a UUID).
QString make(QByteArray bytes);
bool isMemoryLocator(const QString &locator);
// The bytes of a live locator; nothing once it is released or unknown.
std::optional<QByteArray> bytes(const QString &locator);
void release(const QString &locator);

} // namespace MemoryLocators

} // namespace kavira
