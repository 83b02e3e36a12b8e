/*
 * Builds JSON text directly, with no tree in between: each typed setter turns its value into JSON
 * and passes it to raw(), which appends it to one string of members. The braces are added only by
 * str(), so an object can be printed, nested or merged at any moment and still grow afterwards.
 */
#include "json_writer.h"

#include "numbers.h"
#include "printable.h"

#include <cmath>
#include <cstdio>

namespace vcxctl {

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        // JSON is UTF-8: a byte that is not part of a valid sequence (a serial number or folder
        // name in another encoding) becomes U+FFFD, so that every parser takes the output.
        const std::size_t length = utf8SequenceLength(text);
        if (length != 1) {
            out += length == 0 ? "\\ufffd" : std::string(text.substr(0, length));
            text.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        const char c = text.front();
        text.remove_prefix(1);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// The value must already be valid JSON, as only the key is escaped here. Keys are not compared:
// setting one twice writes it twice.
JsonObject &JsonObject::raw(std::string_view key, std::string_view json)
{
    if (!members_.empty())
        members_ += ',';
    members_ += jsonString(key);
    members_ += ':';
    members_ += json;
    return *this;
}

JsonObject &JsonObject::number(std::string_view key, double value)
{
    return raw(key, std::isfinite(value) ? shortestText(value) : "null");
}

JsonObject &JsonObject::integer(std::string_view key, long long value)
{
    return raw(key, std::to_string(value));
}

JsonObject &JsonObject::boolean(std::string_view key, bool value)
{
    return raw(key, value ? "true" : "false");
}

JsonObject &JsonObject::text(std::string_view key, std::string_view value)
{
    return raw(key, jsonString(value));
}

JsonObject &JsonObject::null(std::string_view key)
{
    return raw(key, "null");
}

JsonObject &JsonObject::object(std::string_view key, const JsonObject &value)
{
    return raw(key, value.str());
}

JsonObject &JsonObject::objects(std::string_view key, const std::vector<JsonObject> &values)
{
    // An empty vector gives [], not null.
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            list += ',';
        list += values[i].str();
    }
    return raw(key, list + "]");
}

JsonObject &JsonObject::integers(std::string_view key, const std::vector<int> &values)
{
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            list += ',';
        list += std::to_string(values[i]);
    }
    return raw(key, list + "]");
}

JsonObject &JsonObject::members(const JsonObject &other)
{
    // The comma is needed only when both sides have members; {"a":1} with {"b":2} gives
    // {"a":1,"b":2}, and an empty side leaves no stray comma.
    if (!members_.empty() && !other.members_.empty())
        members_ += ',';
    members_ += other.members_;
    return *this;
}

std::string JsonObject::str() const
{
    return "{" + members_ + "}";
}

}  // namespace vcxctl
