#pragma once

#include "library/LeadRecord.h"
#include "library/ViewEvent.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kavira {

// The JSON bodies the office expects, compact UTF-8, members in the office's
// order. Both carry the source "app-offline".

// POST {base}/lead: name, phone, email, message, website (always empty),
// clientId (the lead's id), occurredAt (its creation time), source.
QByteArray leadRequestBody(const LeadRecord &lead);

// POST {base}/events: sessionId, source, events (one object per event in the
// given order: clientEventId, type, positionId, hotspotId, metadata,
// occurredAt). The metadata text travels as the object it holds; an empty,
// absent or unreadable one, or one that is not an object, travels as null.
QByteArray eventsRequestBody(const QString &sessionId, const QList<ViewEvent> &events);

} // namespace kavira
