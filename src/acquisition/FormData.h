#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace kavira {

// The value of a hexadecimal digit, or -1 for any other character.
int hexValue(char16_t c);

// Turns every '%' followed by two hexadecimal digits into that byte; any
// other '%' stays as it is.
QByteArray percentDecode(QByteArrayView bytes);

// A query decoded as application/x-www-form-urlencoded (WHATWG URL
// Standard): split at '&', each part at its first '=' into name and value,
// '+' read as a space, percent escapes as UTF-8 (malformed sequences become
// U+FFFD). Empty parts are skipped. Pairs in the order given.
QList<std::pair<QString, QString>> parseFormData(QStringView query);

// The value of the first pair with that name; nothing when there is none.
std::optional<QString> firstFormValue(const QList<std::pair<QString, QString>> &pairs, QStringView name);

} // namespace kavira
