// libFuzzer entry point for the document layer alone: the bytes as a JSON
// text through the manifest, project and floor rules. Mutations of a package
// rarely get past its checksums; this reaches the rules directly.

#include "core/Error.h"
#include "package/FloorDocument.h"
#include "package/Json.h"
#include "package/PackageManifest.h"
#include "package/ProjectDocument.h"
#include "package/TextDecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const kavira::Json value = kavira::parseJson(kavira::decodeDocumentText(bytes));
        kavira::parseProjectDocument(value);
        kavira::parseFloorDocument(value);
        const kavira::ManifestValidation manifest = kavira::validateManifest(value);
        if (manifest.ok() == !manifest.errors.isEmpty())
            __builtin_trap();
    } catch (const kavira::Error &) {
    }
    return 0;
}
