#pragma once

#include "library/SyncClaimHolder.h"

namespace kavira {

// This process as the holder of a sync claim with the given id.
SyncClaimHolder claimHolderOfThisProcess(const QString &id);

// Whether the process that holds a claim has certainly ended: it ran on
// this machine, and no process with its id and start time runs now (also
// when the machine has restarted since). A holder on another machine, or
// one whose start the machine could not tell, is never judged ended: its
// claim lapses at its time.
bool claimHolderHasEnded(const SyncClaimHolder &holder);

} // namespace kavira
