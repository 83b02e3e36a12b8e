// The tool's help and each command's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vcxctl {

std::string toolHelp();

// The help of a command; nothing for a name that is no command.
std::optional<std::string> commandHelp(std::string_view command);

}  // namespace vcxctl
