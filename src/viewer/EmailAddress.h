#pragma once

#include <QString>

namespace kavira {

// Whether `text` is a valid e-mail address as the HTML standard defines it
// for e-mail fields: the pattern below, matched against the whole text.
//   ^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?
//    (?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$
bool isValidEmailAddress(const QString &text);

} // namespace kavira
