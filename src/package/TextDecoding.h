#pragma once

#include <QByteArrayView>

#include <string>

namespace kavira {

// Decodes UTF-8 bytes into well-formed UTF-8: every malformed sequence becomes
// U+FFFD (one per maximal subpart, as the WHATWG decoder does). A leading
// byte-order mark is kept as a character. This is the archive reader's text.
std::string decodeUtf8Lossy(QByteArrayView bytes);

// The same after skipping a leading byte-order mark: how the project and floor
// documents are read (Part 1.1, Encoding).
std::string decodeDocumentText(QByteArrayView bytes);

} // namespace kavira
