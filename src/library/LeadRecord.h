#pragma once

#include <QString>

#include <optional>

namespace kavira {

// A lead as the visitor typed it; the store adds the id and the time.
// Phone, e-mail and message may be empty texts.
struct NewLead {
    QString projectId;
    QString name;
    QString phone;
    QString email;
    QString message;
};

// One stored lead. An absent phone, e-mail or message reads as an empty text.
struct LeadRecord {
    QString id;
    QString projectId;
    QString name;
    QString phone;
    QString email;
    QString message;
    QString createdAt;
    std::optional<QString> syncedAt;

    friend bool operator==(const LeadRecord &, const LeadRecord &) = default;
};

} // namespace kavira
