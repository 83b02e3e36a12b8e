/*
 * Each setter stores its value in value_ under the key and returns the object itself, so calls can
 * be chained until str() turns the whole into text. Storing goes through operator[], so a key
 * given twice keeps its first place and takes the last value. Nested objects, lists and text are
 * copied in, so later changes to an argument do not show.
 */
#include "output/json_writer.h"

#include <cmath>
#include <cstdint>

namespace vcxctl {

JsonObject &JsonObject::number(std::string_view key, double value)
{
    // A whole number is written as one ("4", not "4.0"), as a reader of the tool's output expects.
    constexpr double kExactWhole = 9007199254740992.0;  // 2^53
    // The test for finite values comes first because the cast to an integer is undefined for
    // infinity and NaN. The 2^53 limit likewise keeps the cast within std::int64_t: 4.0 becomes 4,
    // while 1e300 stays a double.
    if (!std::isfinite(value))
        value_[std::string(key)] = nullptr;
    else if (value == std::trunc(value) && std::fabs(value) < kExactWhole)
        value_[std::string(key)] = static_cast<std::int64_t>(value);
    else
        value_[std::string(key)] = value;
    return *this;
}

JsonObject &JsonObject::integer(std::string_view key, long long value)
{
    value_[std::string(key)] = value;
    return *this;
}

JsonObject &JsonObject::boolean(std::string_view key, bool value)
{
    value_[std::string(key)] = value;
    return *this;
}

JsonObject &JsonObject::text(std::string_view key, std::string_view value)
{
    value_[std::string(key)] = std::string(value);
    return *this;
}

JsonObject &JsonObject::null(std::string_view key)
{
    value_[std::string(key)] = nullptr;
    return *this;
}

JsonObject &JsonObject::object(std::string_view key, const JsonObject &value)
{
    value_[std::string(key)] = value.value_;
    return *this;
}

JsonObject &JsonObject::objects(std::string_view key, const std::vector<JsonObject> &values)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const JsonObject &value : values)
        list.push_back(value.value_);
    value_[std::string(key)] = std::move(list);
    return *this;
}

JsonObject &JsonObject::integers(std::string_view key, const std::vector<int> &values)
{
    value_[std::string(key)] = values;
    return *this;
}

JsonObject &JsonObject::optionalIntegers(std::string_view key, const std::vector<std::optional<int>> &values)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::optional<int> &value : values)
        if (value)
            list.push_back(*value);
        else
            list.push_back(nullptr);
    value_[std::string(key)] = std::move(list);
    return *this;
}

JsonObject &JsonObject::members(const JsonObject &other)
{
    // A key that both objects hold is not doubled: it stays where it is and takes the other
    // object's value.
    for (const auto &[key, value] : other.value_.items())
        value_[key] = value;
    return *this;
}

std::string JsonObject::str() const
{
    // An indent of -1 keeps everything on one line, and false leaves non-ASCII characters as
    // UTF-8.
    return value_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace vcxctl
