#include "app/FailureText.h"

#include "core/Error.h"

namespace kavira {

QString failureText(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        return error->message();
    return QString::fromUtf8(failure.what());
}

} // namespace kavira
