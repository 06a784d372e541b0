#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoro/QCoroTask>
#include <QString>

namespace kavira {

// The SHA-256 digest (FIPS 180-4) as 64 lower-case hexadecimal digits, computed
// on the calling thread with OpenSSL. For code that already runs on a worker.
QString sha256Hex(QByteArrayView bytes);

// The same on a worker thread: what code on the UI thread awaits.
QCoro::Task<QString> sha256HexAsync(QByteArray bytes);

} // namespace kavira
