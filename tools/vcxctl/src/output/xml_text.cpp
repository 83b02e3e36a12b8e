/*
 * Prepares text for XML: xmlText escapes it and shortened cuts it to a number of characters. When
 * both are needed, cut first, because a cut through escaped text could split an entity such as
 * &amp;.
 */
#include "output/xml_text.h"

#include "output/printable.h"

namespace vcxctl {

std::string xmlText(std::string_view text)
{
    const std::string shown = printable(text);
    std::string out;
    out.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        // U+FFFE and U+FFFF are UTF-8 EF BF BE and EF BF BF: valid UTF-8, but no XML character.
        if (c == '\xEF' && i + 2 < shown.size() && shown[i + 1] == '\xBF' &&
            (shown[i + 2] == '\xBE' || shown[i + 2] == '\xBF')) {
            // The three bytes are written out as visible escapes, and the index moves on by two
            // here and by one in the loop.
            out += shown[i + 2] == '\xBE' ? "\\xef\\xbf\\xbe" : "\\xef\\xbf\\xbf";
            i += 2;
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string shortened(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the others are counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Stops at the first byte of the character that is too many, so no sequence is split:
        // "abcd" with a count of 3 gives "abc...".
        if (++characters > count)
            return std::string(text.substr(0, i)) + "...";
    }
    return std::string(text);
}

}  // namespace vcxctl
