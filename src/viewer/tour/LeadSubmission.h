#pragma once

#include <QString>

namespace kavira {

// What a visitor asks for in the lead form: each text trimmed of white space
// at both ends, an untouched field empty.
struct LeadSubmission {
    QString name;
    QString phone;
    QString email;
    QString message;

    friend bool operator==(const LeadSubmission &, const LeadSubmission &) = default;
};

} // namespace kavira
