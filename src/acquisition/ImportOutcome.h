#pragma once

#include "library/PropertyRecord.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

namespace kavira {

// What an import did, for the user to read. Which fields are set depends on
// the status; the others keep their defaults.
struct ImportOutcome {
    enum class Status {
        Invalid,           // errors: nothing was written
        Imported,          // record: the project was not installed before
        Updated,           // record, fromVersion: an installed copy was replaced
        NeedsConfirmation, // reason, installed, incomingVersion, proceed: nothing written yet
    };
    enum class Reason {
        SameVersion,   // the package has the installed version
        VersionChange, // newer or older: compare incomingVersion with installed->version
    };

    Status status = Status::Invalid;

    QStringList errors;                   // the package's messages, first one first
    std::optional<PropertyRecord> record; // the record written
    qint64 fromVersion = 0;               // the version the replaced copy had

    Reason reason = Reason::SameVersion;
    std::optional<PropertyRecord> installed;
    qint64 incomingVersion = 0;
    // Replaces the installed copy with the package that was loaded and
    // completes with an Updated outcome. It holds the loaded package until it
    // runs or is dropped; dropping it writes nothing. Call it at most once.
    std::function<QCoro::Task<ImportOutcome>()> proceed;
};

} // namespace kavira
