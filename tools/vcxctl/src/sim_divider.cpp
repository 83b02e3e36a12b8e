/*
 * Keeps one board's simulated divider as a small text file in its bench folder, and computes an
 * output voltage and a flicker value for a code. Loading and saving use the same path and the same
 * field names, so a name changed in one must change in the other.
 */
#include "sim_divider.h"

#include "numbers.h"
#include "vcx5120a/divider.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace vcxctl {

namespace {

std::filesystem::path dividerFile(const std::string &bench, int board)
{
    return std::filesystem::path(bench) / ("board" + std::to_string(board)) / "divider";
}

}  // namespace

SimDivider defaultSimDivider()
{
    // Gain, offset and noise are not listed, so they keep the struct's own initial values.
    return {vcx5120a::kDefaultAvdd, vcx5120a::kDefaultRset, vcx5120a::kDefaultR1, vcx5120a::kDefaultR2};
}

std::optional<SimDivider> loadSimDivider(const std::string &bench, int board)
{
    // Starting from the defaults lets a missing file, or a file with only some fields, still give
    // a full divider.
    SimDivider divider = defaultSimDivider();
    std::ifstream in(dividerFile(bench, board));
    if (!in)
        return divider;
    const std::map<std::string, double SimDivider::*> fields = {
        {"avdd", &SimDivider::avdd},   {"rset", &SimDivider::rset}, {"r1", &SimDivider::r1},
        {"r2", &SimDivider::r2},       {"gain", &SimDivider::gain}, {"offset", &SimDivider::offset},
        {"noise", &SimDivider::noise},
    };
    std::string name, value;
    while (in >> name >> value) {
        const auto field = fields.find(name);
        const std::optional<double> number = parseReal(value);
        // One unknown name or unreadable number rejects the whole file, which callers can tell
        // from a missing one.
        if (field == fields.end() || !number)
            return std::nullopt;
        divider.*(field->second) = *number;
    }
    return divider;
}

std::string saveSimDivider(const std::string &bench, int board, const SimDivider &divider)
{
    const std::filesystem::path path = dividerFile(bench, board);
    const std::filesystem::path written = path.string() + ".new";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(written);
        out << "avdd " << shortestText(divider.avdd) << "\nrset " << shortestText(divider.rset) << "\nr1 "
            << shortestText(divider.r1) << "\nr2 " << shortestText(divider.r2) << "\ngain "
            << shortestText(divider.gain) << "\noffset " << shortestText(divider.offset) << "\nnoise "
            << shortestText(divider.noise) << '\n';
        // Flushing brings buffered write errors out; a failed open is caught here too.
        if (!out.flush())
            return "cannot write " + written.string();
    }
    // Renamed into place, so that a meter reading it meanwhile sees the old file or the new one.
    std::error_code error;
    std::filesystem::rename(written, path, error);
    return error ? "cannot write " + path.string() + ": " + error.message() : std::string();
}

double simulatedVout(const SimDivider &divider, int code, vcx5120a::BitMode bits)
{
    // The offset is added after the gain, so it is not scaled; noise is not applied here.
    return divider.gain * vcx5120a::voutAtCode(divider.avdd, divider.rset, divider.r1, divider.r2, code, bits) +
           divider.offset;
}

double simulatedFlicker(int code, int optimum, vcx5120a::BitMode bits)
{
    // Distance is a fraction of the top code, and squaring drops its sign. The result is 0.5 at
    // the optimum, 10.5 half the range away and 40.5 a full range away.
    const double distance = static_cast<double>(code - optimum) / vcx5120a::topCode(bits);
    return 0.5 + 40.0 * distance * distance;
}

}  // namespace vcxctl
