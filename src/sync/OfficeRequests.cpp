/*
 * Builds the office's JSON request bodies from stored leads and view events. It turns each QString
 * into UTF-8 text, absent optionals into null and stored metadata text into its object, then dumps
 * the result compactly.
 */
#include "sync/OfficeRequests.h"

#include "core/Error.h"
#include "package/Json.h"

namespace kavira {

namespace {

const char kSource[] = "app-offline";

Json text(const QString &value)
{
    // toStdString yields UTF-8 bytes.
    return value.toStdString();
}

Json nullable(const std::optional<QString> &value)
{
    // An absent value becomes JSON null, while a present empty string stays an empty string.
    return value ? text(*value) : Json(nullptr);
}

// The store holds the metadata as JSON text; the office wants the object.
Json metadataObject(const std::optional<QString> &metadata)
{
    // `{"a":1}` travels as the object {"a":1}; `[1]`, `x` or an empty text travel as null.
    if (!metadata || metadata->isEmpty())
        return nullptr;
    try {
        Json value = parseJson(metadata->toStdString());
        if (value.is_object())
            return value;
    } catch (const Error &) {
        // damaged text: the event itself still counts
    }
    return nullptr;
}

QByteArray compact(const Json &body)
{
    // Indent -1 adds no whitespace. The replace handler puts U+FFFD where there is invalid UTF-8
    // instead of throwing, so a damaged string cannot stop the request.
    const std::string bytes = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

QByteArray leadRequestBody(const LeadRecord &lead)
{
    Json body = Json::object();
    body["name"] = text(lead.name);
    body["phone"] = text(lead.phone);
    body["email"] = text(lead.email);
    body["message"] = text(lead.message);
    body["website"] = "";
    body["clientId"] = text(lead.id);
    body["occurredAt"] = text(lead.createdAt);
    body["source"] = kSource;
    return compact(body);
}

QByteArray eventsRequestBody(const QString &sessionId, const QList<ViewEvent> &events)
{
    Json list = Json::array();
    for (const ViewEvent &event : events) {
        Json item = Json::object();
        item["clientEventId"] = text(event.id);
        item["type"] = text(event.eventType);
        item["positionId"] = nullable(event.positionId);
        item["hotspotId"] = nullable(event.hotspotId);
        item["metadata"] = metadataObject(event.metadata);
        item["occurredAt"] = text(event.occurredAt);
        list.push_back(std::move(item));
    }
    Json body = Json::object();
    body["sessionId"] = text(sessionId);
    body["source"] = kSource;
    body["events"] = std::move(list);
    return compact(body);
}

} // namespace kavira
