#pragma once

#include <QString>

namespace kavira {

// A size for people, the same in every language: below 1,048,576 bytes
// "{n} KB" with n the kibibytes rounded to a whole number (halves up), from
// there "{n} MB" with n the mebibytes to one decimal after a full stop.
QString formatSize(qint64 bytes);

} // namespace kavira
