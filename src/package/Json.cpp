/*
 * Routes every parse failure through kavira::Error. parseJson rejects a leading byte-order mark
 * and trims the library's bracketed exception id. parseDocumentBytes decodes the bytes first and
 * prefixes the document path. The remaining helpers convert JSON values into the forms the
 * document and manifest rules read.
 */
#include "package/Json.h"

#include "core/Error.h"
#include "package/TextDecoding.h"

#include <cstring>

namespace kavira {

Json parseJson(std::string_view utf8Text)
{
    // nlohmann skips a leading byte-order mark; a JSON text may not start with
    // one (a manifest that does is "not valid JSON").
    if (utf8Text.substr(0, 3) == "\xEF\xBB\xBF")
        throw Error(QStringLiteral("parse error at line 1, column 1: unexpected byte-order mark"));
    try {
        return Json::parse(utf8Text.begin(), utf8Text.end());
    } catch (const Json::exception &error) {
        // "[json.exception.parse_error.101] parse error at ..." without the bracketed id.
        const char *text = error.what();
        if (text[0] == '[') {
            if (const char *close = std::strchr(text, ']'); close && close[1] == ' ')
                text = close + 2;
        }
        throw Error(QString::fromUtf8(text));
    }
}

Json parseDocumentBytes(const QString &path, QByteArrayView bytes)
{
    try {
        return parseJson(decodeDocumentText(bytes));
    } catch (const Error &error) {
        // The original error is passed along as the cause, so only the message gains the path.
        throw Error(QStringLiteral("%1: %2").arg(path, error.message()), error);
    }
}

QString jsonKindName(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string: return QStringLiteral("string");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return QStringLiteral("number");
    case Json::value_t::boolean: return QStringLiteral("boolean");
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::array: return QStringLiteral("array");
    case Json::value_t::object: return QStringLiteral("object");
    default: return QStringLiteral("undefined");
    }
}

double jsonNumber(const Json &number)
{
    switch (number.type()) {
    // Integer kinds are converted explicitly, so 5 and 5.0 both read as 5.0.
    case Json::value_t::number_integer: return static_cast<double>(number.get<std::int64_t>());
    case Json::value_t::number_unsigned: return static_cast<double>(number.get<std::uint64_t>());
    default: return number.get<double>();
    }
}

QString jsonString(const Json &string)
{
    // get_ref requires the value to be a string; callers check is_string before calling.
    return utf8ToString(string.get_ref<const std::string &>());
}

} // namespace kavira
