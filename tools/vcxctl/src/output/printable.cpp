/*
 * Decodes UTF-8 by hand to decide which bytes may pass to the output unchanged. printable() walks
 * the text from the front, asks utf8SequenceLength() about each non-ASCII start, then copies the
 * sequence or escapes it.
 */
#include "output/printable.h"

#include <cstdint>
#include <cstdio>

namespace vcxctl {
namespace {

void escape(std::string &out, unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    out += text;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view in)
{
    if (in.empty())
        return 0;
    if (static_cast<unsigned char>(in.front()) < 0x80)
        return 1;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only start overlong forms and F5 upwards only codes beyond U+10FFFF, so none
    // of them is accepted as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (in.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Two-byte forms need no check here, as a lead of C2 already means at least 0x80.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F)
                escape(out, lead);
            else
                out += static_cast<char>(lead);
            text.remove_prefix(1);
            continue;
        }
        const std::size_t length = utf8SequenceLength(text);
        // U+0080..U+009F are the C1 controls (CSI, OSC among them).
        const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        // For invalid input only one byte is escaped and scanning resumes at the next, so a good
        // character after a stray byte survives: E2 41 becomes "\xe2A". A C1 control loses both
        // its bytes.
        if (length == 0 || c1) {
            for (std::size_t i = 0; i < (c1 ? 2u : 1u); ++i)
                escape(out, static_cast<unsigned char>(text[i]));
            text.remove_prefix(c1 ? 2 : 1);
            continue;
        }
        out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace vcxctl
