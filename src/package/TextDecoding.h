#pragma once

#include <QByteArrayView>
#include <QString>

#include <string>
#include <string_view>

namespace kavira {

// Decodes UTF-8 bytes into well-formed UTF-8: every malformed sequence becomes
// U+FFFD (one per maximal subpart, as the WHATWG decoder does). A leading
// byte-order mark is kept as a character. This is the archive reader's text.
std::string decodeUtf8Lossy(QByteArrayView bytes);

// The same after skipping a leading byte-order mark: how the project and floor
// documents are read.
std::string decodeDocumentText(QByteArrayView bytes);

// Well-formed UTF-8 as a QString, a leading U+FEFF included (QString::fromUtf8
// drops it, which would change names and JSON strings that start with one).
QString utf8ToString(std::string_view utf8);

} // namespace kavira
