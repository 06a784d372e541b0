#pragma once

#include <QString>
#include <QtGlobal>

namespace kavira {

// A byte count as the screens show it, the same in every language: below
// 1,048,576 bytes "{n} KB" with n the kibibytes rounded to the nearest whole
// number (halves up), from there on "{n} MB" with the mebibytes written with
// exactly one decimal digit after a full stop (halves up). A negative count,
// which no size is, reads as "0 KB".
QString formatSize(qint64 bytes);

} // namespace kavira
