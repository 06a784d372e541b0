// libFuzzer entry point: any bytes through loadPackage (verification, the ZIP
// reader, inflating, hashing, JSON, the document rules). A result or a
// kavira::Error is fine; a crash, a sanitizer report, a hang or an
// allocation beyond the limit is a finding.

#include "core/Error.h"
#include "package/PackageContents.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const kavira::LoadResult result = kavira::loadPackageBlocking(bytes);
        // A result is either contents or messages, never both or neither.
        if (result.ok() == !result.errors.isEmpty())
            __builtin_trap();
    } catch (const kavira::Error &) {
    }
    return 0;
}
