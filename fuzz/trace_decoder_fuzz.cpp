// Fuzzes vcxctl's trace decoder with arbitrary trace files, line by line through one decoder as
// `vcxctl trace` runs it. Findings: a crash or sanitizer report, and a decoded line that, made
// printable, still holds a control character or a line break.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output/printable.h"
#include "bridge_host/trace_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    bridgehost::TraceDecoder decoder;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string shown = vcxctl::printable(decoder.decode(text.substr(0, end)));
        for (const char c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                std::abort();
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return 0;
}
