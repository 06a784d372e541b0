/*
 * Computes SHA-256 digests with OpenSSL's EVP interface and writes them as lower-case hex through
 * one helper. sha256Hex hashes a whole buffer in one call, and sha256HexAsync runs it on a worker
 * thread. Sha256 keeps one EVP context across add calls, and hex finishes the digest and then
 * re-initialises the context so the object can hash the next input.
 */
#include "package/Sha256.h"

#include "core/Error.h"
#include "package/WorkerThread.h"

#include <QCoro/QCoroFuture>

#include <openssl/evp.h>

namespace kavira {

namespace {

QString toHex(const unsigned char *digest, unsigned int length)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Each byte takes two digits, so a 32-byte digest gives 64 characters; the loop writes every
    // slot, so the string can start uninitialised.
    QString hex(static_cast<qsizetype>(length) * 2, Qt::Uninitialized);
    QChar *out = hex.data();
    for (unsigned int i = 0; i < length; ++i) {
        *out++ = QLatin1Char(kHex[digest[i] >> 4]);
        *out++ = QLatin1Char(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

} // namespace

QString sha256Hex(QByteArrayView bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // One-shot EVP: OpenSSL picks the CPU's SHA extensions when present.
    if (EVP_Digest(bytes.data(), static_cast<size_t>(bytes.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        throw Error(QStringLiteral("SHA-256 failed"));
    return toHex(digest, length);
}

QCoro::Task<QString> sha256HexAsync(QByteArray bytes)
{
    // The lambda owns the moved bytes, so they stay alive while the worker hashes them.
    QFuture<QString> work = detail::onWorkerThread([bytes = std::move(bytes)] { return sha256Hex(bytes); });
    co_return co_await work;
}

struct Sha256::Context {
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : m_context(std::make_unique<Context>())
{
    // EVP_MD_CTX_new can return null, and a failed init also throws; the unique_ptr frees the
    // context either way.
    if (!m_context->context || EVP_DigestInit_ex(m_context->context, EVP_sha256(), nullptr) != 1)
        throw Error(QStringLiteral("SHA-256 failed"));
}

Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes)
{
    if (EVP_DigestUpdate(m_context->context, bytes.data(), static_cast<size_t>(bytes.size())) != 1)
        throw Error(QStringLiteral("SHA-256 failed"));
}

QString Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Re-initialising after finishing lets hex() start afresh; hashAll calls it after a failed job
    // for this reason.
    if (EVP_DigestFinal_ex(m_context->context, digest, &length) != 1
        || EVP_DigestInit_ex(m_context->context, EVP_sha256(), nullptr) != 1)
        throw Error(QStringLiteral("SHA-256 failed"));
    return toHex(digest, length);
}

} // namespace kavira
