// Text from outside made safe inside XML (and so XHTML and SVG): control characters and bytes
// that are not UTF-8 shown as escapes (printable), the characters XML does not allow (U+FFFE,
// U+FFFF) likewise, and the markup characters as entities.
#pragma once

#include <string>
#include <string_view>

namespace vcxctl {

std::string xmlText(std::string_view text);

// At most `count` characters of `text` (whole UTF-8 sequences), with "..." when it was longer.
std::string shortened(std::string_view text, std::size_t count);

}  // namespace vcxctl
