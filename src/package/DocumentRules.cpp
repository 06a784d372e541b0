/*
 * Each rule looks the key up in the object, checks the JSON kind and any range, converts the value
 * and writes it out. Numbers are always read through jsonNumber as doubles. Integer rules then
 * check that the double is integral and saturate it into qint64, so the range checks of every
 * numeric rule work on double values.
 */
#include "package/DocumentRules.h"

#include "package/DocumentTimestamp.h"

#include <cmath>
#include <limits>

namespace kavira::rules {

namespace {

const Json *field(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

bool text(const Json &object, const char *key, QString &out)
{
    const Json *value = field(object, key);
    // An empty check on the raw UTF-8 string is enough: an empty string converts to an empty
    // QString, and any non-empty one does not.
    if (!value || !value->is_string() || value->get_ref<const std::string &>().empty())
        return false;
    out = jsonString(*value);
    return true;
}

bool textOrNull(const Json &object, const char *key, std::optional<QString> &out)
{
    const Json *value = field(object, key);
    if (!value)
        return false;
    if (value->is_null()) {
        out.reset();
        return true;
    }
    if (!value->is_string())
        return false;
    out = jsonString(*value);
    return true;
}

bool nonEmptyTextOrNull(const Json &object, const char *key, std::optional<QString> &out)
{
    // null passes because out is empty; "" passes textOrNull and is then rejected here; a missing
    // key fails inside textOrNull.
    return textOrNull(object, key, out) && (!out || !out->isEmpty());
}

bool timestamp(const Json &object, const char *key, QString &out)
{
    const Json *value = field(object, key);
    if (!value || !value->is_string() || !isDocumentTimestamp(value->get_ref<const std::string &>()))
        return false;
    out = jsonString(*value);
    return true;
}

bool boolean(const Json &object, const char *key, bool &out)
{
    const Json *value = field(object, key);
    if (!value || !value->is_boolean())
        return false;
    out = value->get<bool>();
    return true;
}

bool optionalBoolean(const Json &object, const char *key, std::optional<bool> &out)
{
    const Json *value = field(object, key);
    if (!value) {
        out.reset();
        return true;
    }
    if (!value->is_boolean())
        return false;
    out = value->get<bool>();
    return true;
}

bool number(const Json &object, const char *key, double &out, double min, double max, bool maxExclusive)
{
    const Json *value = field(object, key);
    if (!value || !value->is_number())
        return false;
    const double n = jsonNumber(*value);
    // The negated comparisons also reject a value that compares false both ways. For
    // orientationDegrees with [0, 360) open at the top, 359.9 passes and 360 fails.
    if (!(n >= min) || (maxExclusive ? !(n < max) : !(n <= max)))
        return false;
    out = n;
    return true;
}

bool numberOrNull(const Json &object, const char *key, std::optional<double> &out, bool positiveOnly)
{
    const Json *value = field(object, key);
    if (!value)
        return false;
    if (value->is_null()) {
        out.reset();
        return true;
    }
    if (!value->is_number())
        return false;
    const double n = jsonNumber(*value);
    // A positiveOnly field still accepts null; only a number of 0 or less fails, so 0 and -2 fail
    // while 0.5 passes.
    if (positiveOnly && !(n > 0))
        return false;
    out = n;
    return true;
}

bool isIntegral(double value)
{
    // For example, 3.0 is integral, 3.5 is not, and an infinity fails the isfinite test before
    // trunc is used.
    return std::isfinite(value) && std::trunc(value) == value;
}

qint64 toInteger(double value)
{
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    // Example: 1e19 saturates to the qint64 maximum. -2^63 itself is not below -kLimit, so it
    // falls through to the cast, which yields exactly the minimum.
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (value < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

bool integer(const Json &object, const char *key, qint64 &out, std::optional<double> minimum)
{
    const Json *value = field(object, key);
    if (!value || !value->is_number())
        return false;
    const double n = jsonNumber(*value);
    // The minimum is compared as a double before conversion, so saturation never affects the
    // bound.
    if (!isIntegral(n) || (minimum && n < *minimum))
        return false;
    out = toInteger(n);
    return true;
}

const Json *array(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    // Both a missing key and a value of another kind give nullptr, so callers treat them the same.
    return value && value->is_array() ? value : nullptr;
}

} // namespace kavira::rules
