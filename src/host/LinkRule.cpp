#include "host/LinkRule.h"

#include "library/ProductInfo.h"

#include <QUrl>

namespace kavira {

std::optional<QString> linkFromArguments(const QStringList &argumentsAfterProgram)
{
    if (argumentsAfterProgram.size() != 1)
        return std::nullopt;
    const QUrl url(argumentsAfterProgram.first(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.scheme().compare(kLinkScheme, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return url.toString();
}

} // namespace kavira
