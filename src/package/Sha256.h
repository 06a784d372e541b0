#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace kavira {

// The SHA-256 digest (FIPS 180-4) as 64 lower-case hexadecimal digits, computed
// on the calling thread with OpenSSL. For code that already runs on a worker.
QString sha256Hex(QByteArrayView bytes);

// The same on a worker thread: what code on the UI thread awaits.
QCoro::Task<QString> sha256HexAsync(QByteArray bytes);

// The same over bytes that arrive piece by piece.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(QByteArrayView bytes);
    // The digest of everything added since the last one; starts afresh.
    QString hex();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace kavira
