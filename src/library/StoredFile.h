#pragma once

#include <QByteArray>
#include <QString>

namespace kavira {

// The bytes of a stored file, by the display locator the store gave for it
// (Platform::fileUrl): a file URL or path on the desktop, a memory locator
// in demo mode. Every loader of the user interface that needs the bytes
// themselves (plans, panoramas, covers) reads them here. Safe on any thread.
// `kind` names the file in the message of the kavira::Error thrown when it
// cannot be read ("panorama", "plan"): "The panorama … is no longer in
// memory." or "Cannot open the panorama …: …".
QByteArray readStoredFile(const QString &locator, const QString &kind);

// The file a desktop locator names (a file URL or a plain path), for messages.
QString storedFilePath(const QString &locator);

} // namespace kavira
