// Month names of the user's language on POSIX systems: the locale that LC_ALL, LC_TIME or LANG
// names, read with nl_langinfo and converted from that locale's codeset to UTF-8.
#include "platform/seams.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace pelkhid {
namespace {

// The locale the environment names for dates, by the usual precedence.
std::string timeLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

struct IconvCloser {
    iconv_t cd;
    ~IconvCloser() { iconv_close(cd); }
};

bool isAscii(const std::string &text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The text in `codeset` as UTF-8; nothing when it cannot be converted.
std::optional<std::string> toUtf8(const std::string &text, const char *codeset)
{
    if (isAscii(text) || std::strcmp(codeset, "UTF-8") == 0)
        return text;
    const iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    const IconvCloser closer{cd};
    std::string in = text;
    std::string out(text.size() * 4 + 4, '\0');
    char *inPtr = in.data();
    std::size_t inLeft = in.size();
    char *outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::optional<std::string> localMonthName(int month)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    // Every category from the same name, so that the codeset is the one the names are written in.
    const LocaleHandle locale(newlocale(LC_ALL_MASK, timeLocaleName().c_str(), static_cast<locale_t>(nullptr)));
    if (!locale)
        return std::nullopt;
    const char *name = nl_langinfo_l(static_cast<nl_item>(MON_1 + month - 1), locale.get());
    if (name == nullptr || *name == '\0')
        return std::nullopt;
    return toUtf8(name, nl_langinfo_l(CODESET, locale.get()));
}

}  // namespace pelkhid
