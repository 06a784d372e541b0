#pragma once

#include <nlohmann/json.hpp>

#include <QByteArrayView>
#include <QString>

#include <string_view>

namespace kavira {

// Every JSON value of the package format: object keys stay in document order.
// A key that occurs twice keeps the place of its first occurrence and the
// value of its last (the parser assigns into the existing slot).
using Json = nlohmann::ordered_json;

// Parses one JSON text (RFC 8259, UTF-8). Throws kavira::Error carrying the
// parser's own message when the text is not JSON. Numbers without a fraction
// or exponent may arrive as integers; the document rules read every number as
// a double (see jsonNumber).
Json parseJson(std::string_view utf8Text);

// A tour document's bytes (project or floor document) as JSON: a leading
// byte-order mark is skipped and malformed UTF-8 becomes U+FFFD. Text that is
// not JSON throws kavira::Error "{path}: {parser message}", the parser's error
// kept as its cause. Import and opening a tour read documents alike.
Json parseDocumentBytes(const QString &path, QByteArrayView bytes);

// The name of a JSON value's kind as the manifest messages write it: string,
// number, boolean, null, array or object.
QString jsonKindName(const Json &value);

// A JSON number read as a double-precision value.
double jsonNumber(const Json &number);

// A JSON string as a QString.
QString jsonString(const Json &string);

} // namespace kavira
