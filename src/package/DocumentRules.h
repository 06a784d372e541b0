#pragma once

// The field rules of the tour documents, shared by the project and floor documents.
// Each reads one field of an object into a record field and returns false
// when the rule breaks; the caller stops at the first false (the whole
// document fails, nothing else is reported).

#include "package/Json.h"

#include <QString>

#include <optional>

namespace kavira::rules {

// text / identifier / file reference: a JSON string of at least one character.
bool text(const Json &object, const char *key, QString &out);
// "text or null": any JSON string (the empty one too) or null.
bool textOrNull(const Json &object, const char *key, std::optional<QString> &out);
// "file reference or null": a string of at least one character, or null.
bool nonEmptyTextOrNull(const Json &object, const char *key, std::optional<QString> &out);
// document timestamp (DocumentTimestamp.h)
bool timestamp(const Json &object, const char *key, QString &out);
// true or false
bool boolean(const Json &object, const char *key, bool &out);
// optional boolean: absent leaves out empty, null is rejected
bool optionalBoolean(const Json &object, const char *key, std::optional<bool> &out);
// a number within [min, max]; maxExclusive makes the upper bound open
bool number(const Json &object, const char *key, double &out, double min, double max, bool maxExclusive = false);
// any number or null; positiveOnly demands > 0 of a number
bool numberOrNull(const Json &object, const char *key, std::optional<double> &out, bool positiveOnly = false);
// an integral number; minimum (when given) is inclusive
bool integer(const Json &object, const char *key, qint64 &out, std::optional<double> minimum = std::nullopt);

// A JSON number with an integral value held as qint64 (saturated).
qint64 toInteger(double value);
bool isIntegral(double value);

// The array under key (required, a JSON array), or nullptr.
const Json *array(const Json &object, const char *key);

} // namespace kavira::rules
