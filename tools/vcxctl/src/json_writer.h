// One JSON object on one line, built key by key. Numbers are written unrounded (the shortest text
// that reads back as the same double); a number that is not finite becomes null, which JSON has
// in its place.
#pragma once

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
    // Appends the members of another object after this one's.
    JsonObject &members(const JsonObject &other);

    // The object's text, "{...}" without a line break.
    std::string str() const;

private:
    JsonObject &raw(std::string_view key, std::string_view json);
    std::string members_;
};

// A string as a JSON string literal, quotes included.
std::string jsonString(std::string_view text);

}  // namespace vcxctl
