#include "app/FailureText.h"

#include "acquisition/TransportError.h"
#include "core/Error.h"
#include "i18n/LibraryStrings.h"

namespace kavira {

QString failureText(const std::exception &failure, const LibraryStrings &strings)
{
    if (const auto *transport = dynamic_cast<const TransportError *>(&failure))
        return strings.connectionFailed(transport->message());
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        return error->message();
    return QString::fromUtf8(failure.what());
}

} // namespace kavira
