#include "core/firmware_version.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace pelkhid {
namespace {

constexpr std::array<const char*, 12> kEnglishMonths = {"January", "February", "March",     "April",
                                                        "May",     "June",     "July",      "August",
                                                        "September", "October", "November", "December"};

// The locale the environment names for dates, by the usual precedence.
std::string timeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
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

bool isAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The text in `codeset` as UTF-8; nothing when it cannot be converted.
std::optional<std::string> toUtf8(const std::string& text, const char* codeset) {
    if (isAscii(text) || std::strcmp(codeset, "UTF-8") == 0) return text;
    const iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const IconvCloser closer{cd};
    std::string in = text;
    std::string out(text.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::string monthName(int month) {
    if (month < 1 || month > 12) return {};
    const std::string english = kEnglishMonths[static_cast<std::size_t>(month - 1)];
    // Every category from the same name, so that the codeset is the one the names are written in.
    const LocaleHandle locale(newlocale(LC_ALL_MASK, timeLocaleName().c_str(), static_cast<locale_t>(nullptr)));
    if (!locale) return english;
    const char* name = nl_langinfo_l(static_cast<nl_item>(MON_1 + month - 1), locale.get());
    if (name == nullptr || *name == '\0') return english;
    const std::optional<std::string> utf8 = toUtf8(name, nl_langinfo_l(CODESET, locale.get()));
    return utf8 ? *utf8 : english;
}

std::string versionText(const Report& reply, bool replied) {
    if (!replied) return "Firmware Version unknown";
    const int major = reply[2];
    const int minor = reply[3];
    const int yearHigh = reply[4];
    const int month = reply[6];
    const int day = reply[7];
    std::string text = "Firmware Version " + std::to_string(major) + "." + std::to_string(minor) + " - ";
    if (month < 1 || month > 12 || yearHigh >= 128) return text + "date unknown";
    const int year = yearHigh * 256 + reply[5];
    return text + std::to_string(year) + "/" + monthName(month) + "/" + std::to_string(day);
}

}  // namespace pelkhid
