#pragma once

#include <QString>

#include <optional>

namespace kavira {

struct ImportOptions {
    // The URL the package was downloaded from; null for a file from disk.
    std::optional<QString> sourceUrl;
    // Replace an installed copy without asking.
    bool autoReplace = false;
};

} // namespace kavira
