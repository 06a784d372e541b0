#pragma once

#include <QString>

#include <optional>

namespace kavira {

// One installed property as the application sees it; one row of the
// `properties` table. Optional fields are null exactly where the column is
// NULL; an empty text stays an empty text.
struct PropertyRecord {
    QString projectId;
    QString name;
    std::optional<QString> address;
    qint64 version = 0;
    qint64 assetCount = 0;
    qint64 totalSize = 0;
    int floorsCount = 0;
    int positionsCount = 0;
    std::optional<QString> coverFile; // relative to the property's directory
    QString dirName;
    QString importedAt;
    std::optional<QString> sourceUrl;
    std::optional<QString> collection;

    friend bool operator==(const PropertyRecord &, const PropertyRecord &) = default;
};

} // namespace kavira
