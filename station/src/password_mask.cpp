// Passwords out of every text that may be shown: a URL's user information, password=...
// parameters, and the pieces of a location's passwords that libpq quotes in its own errors.
#include "password_mask.h"

#include "station/records.h"

#include <algorithm>
#include <cctype>

namespace station {

namespace {

constexpr std::string_view kMask = "***";

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Where the URL starting at `start` ends: at white space or the end of the text.
std::size_t urlEnd(const std::string &text, std::size_t start)
{
    std::size_t end = start;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    return end;
}

// The span of the password in the user information of the URL whose authority begins at
// `authority`: from after the user's ':' to the last '@' of the URL, which is where the host part
// begins whatever characters the password holds. {npos, npos} without a password.
std::pair<std::size_t, std::size_t> userPassword(const std::string &text, std::size_t authority, std::size_t end)
{
    if (authority >= end || text[authority] == '/')
        return {std::string::npos, std::string::npos};
    const std::size_t at = text.rfind('@', end - 1);
    if (at == std::string::npos || at < authority)
        return {std::string::npos, std::string::npos};
    const std::size_t colon = text.find(':', authority);
    if (colon == std::string::npos || colon > at)
        return {std::string::npos, std::string::npos};
    return {colon + 1, at};
}

// The end of a password=... value that starts at `value`: a quoted libpq value to its closing
// quote, a URL parameter to the next '&', a libpq keyword value to white space.
std::size_t parameterEnd(const std::string &text, std::size_t value, bool inUrl)
{
    if (value < text.size() && text[value] == '\'') {
        for (std::size_t i = value + 1; i < text.size(); ++i) {
            if (text[i] == '\\')
                ++i;
            else if (text[i] == '\'')
                return i + 1;
        }
        return text.size();
    }
    std::size_t end = value;
    while (end < text.size() && !isSpace(text[end]) && !(inUrl && (text[end] == '&' || text[end] == '#')))
        ++end;
    return end;
}

bool startsWithNoCase(const std::string &text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// Calls `found(begin, end)` for every password in `text`, in order.
template <typename Found>
void forEachPassword(const std::string &text, Found found)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
        const std::size_t end = urlEnd(text, at);
        if (const auto span = userPassword(text, at + 3, end); span.first != std::string::npos)
            spans.push_back(span);
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!startsWithNoCase(text, at, "password"))
            continue;
        const bool wordStart =
            at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        std::size_t equals = at + 8;
        while (equals < text.size() && isSpace(text[equals]))
            ++equals;
        if (!wordStart || equals >= text.size() || text[equals] != '=')
            continue;
        std::size_t value = equals + 1;
        while (value < text.size() && isSpace(text[value]))
            ++value;
        const bool inUrl = at > 0 && (text[at - 1] == '?' || text[at - 1] == '&');
        spans.emplace_back(value, parameterEnd(text, value, inUrl));
    }
    std::sort(spans.begin(), spans.end());
    for (const auto &[begin, end] : spans)
        found(begin, end);
}

std::string percentDecoded(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void replaceAll(std::string &text, const std::string &piece)
{
    if (piece.empty())
        return;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + kMask.size()))
        text.replace(at, piece.size(), kMask);
}

}  // namespace

std::string withoutPassword(const std::string &text)
{
    std::string out;
    std::size_t copied = 0;
    forEachPassword(text, [&](std::size_t begin, std::size_t end) {
        if (end <= begin || end <= copied)
            return;
        begin = std::max(begin, copied);
        out.append(text, copied, begin - copied);
        out += kMask;
        copied = end;
    });
    out.append(text, copied, std::string::npos);
    return out;
}

std::vector<std::string> passwordsIn(const std::string &location)
{
    std::vector<std::string> passwords;
    forEachPassword(location, [&](std::size_t begin, std::size_t end) {
        if (end > begin)
            passwords.push_back(location.substr(begin, end - begin));
    });
    return passwords;
}

std::string withoutPasswordsOf(const std::string &text, const std::string &location)
{
    std::string out = withoutPassword(text);
    // libpq quotes what it could not take (a port, a percent-encoded token), which may be the
    // password or a part of it up to one of the URL's delimiters: mask each such part too.
    std::vector<std::string> pieces;
    for (const std::string &password : passwordsIn(location)) {
        for (const std::string &form : {password, percentDecoded(password)}) {
            pieces.push_back(form);
            std::size_t start = 0;
            for (std::size_t i = 0; i <= form.size(); ++i) {
                if (i == form.size() || std::string_view("/?@:&#=%'\" ").find(form[i]) != std::string_view::npos) {
                    if (i - start >= 3)
                        pieces.push_back(form.substr(start, i - start));
                    start = i + 1;
                }
            }
        }
    }
    std::sort(pieces.begin(), pieces.end(), [](const auto &a, const auto &b) { return a.size() > b.size(); });
    for (const std::string &piece : pieces)
        if (piece != kMask)
            replaceAll(out, piece);
    return out;
}

}  // namespace station
