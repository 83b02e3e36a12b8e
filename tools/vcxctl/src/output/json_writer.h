// One JSON object on one line, built key by key over nlohmann-json, members in the order they are
// added. Numbers are written unrounded (the shortest text that reads back as the same double; a
// whole number without a fraction); a number that is not finite becomes null, which JSON has in
// its place. Text is written as UTF-8: a byte that is not part of valid UTF-8 (a serial number
// or folder name in another encoding) becomes U+FFFD (nlohmann-json's replace error handler), so
// that every parser takes the output; control characters are escapes (\u001b).
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcxctl {

class JsonObject {
public:
    JsonObject &number(std::string_view key, double value);
    JsonObject &integer(std::string_view key, long long value);
    JsonObject &boolean(std::string_view key, bool value);
    JsonObject &text(std::string_view key, std::string_view value);
    JsonObject &null(std::string_view key);
    JsonObject &object(std::string_view key, const JsonObject &value);
    JsonObject &objects(std::string_view key, const std::vector<JsonObject> &values);
    JsonObject &integers(std::string_view key, const std::vector<int> &values);
    // A list of whole numbers with null where a value is missing.
    JsonObject &optionalIntegers(std::string_view key, const std::vector<std::optional<int>> &values);
    // Appends the members of another object after this one's.
    JsonObject &members(const JsonObject &other);

    // The object's text, "{...}" without a line break.
    std::string str() const;

private:
    nlohmann::ordered_json value_ = nlohmann::ordered_json::object();
};

}  // namespace vcxctl
