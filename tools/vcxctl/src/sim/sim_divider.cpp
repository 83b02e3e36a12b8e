/*
 * Keeps a simulated board's divider values in a small text file in that board's folder of the
 * bench, and computes voltages and flicker from them. Loading and saving share one format, name
 * and value pairs separated by white space. The computing functions form a chain: code to voltage,
 * voltage to flicker, flicker to a noisy reading. They hold no state, and the random generator
 * belongs to the caller.
 */
#include "sim/sim_divider.h"

#include "numbers.h"
#include "vcx5120a/divider.h"

#include <cmath>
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
    return {vcx5120a::kDefaultAvdd, vcx5120a::kDefaultRset, vcx5120a::kDefaultR1, vcx5120a::kDefaultR2};
}

std::optional<SimDivider> loadSimDivider(const std::string &bench, int board)
{
    SimDivider divider = defaultSimDivider();
    std::ifstream in(dividerFile(bench, board));
    // A file that cannot be opened means the defaults, so a board needs none until its divider is
    // saved.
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
        // One unknown name or bad number rejects the whole file rather than giving a half-read
        // divider. Names the file leaves out keep their defaults.
        if (field == fields.end() || !number)
            return std::nullopt;
        divider.*(field->second) = *number;
    }
    return divider;
}

std::string saveSimDivider(const std::string &bench, int board, const SimDivider &divider)
{
    const std::filesystem::path path = dividerFile(bench, board);
    // Placed beside the target, so the rename stays within one directory.
    const std::filesystem::path written = path.string() + ".new";
    {
        std::ofstream out(written);
        out << "avdd " << shortestText(divider.avdd) << "\nrset " << shortestText(divider.rset) << "\nr1 "
            << shortestText(divider.r1) << "\nr2 " << shortestText(divider.r2) << "\ngain "
            << shortestText(divider.gain) << "\noffset " << shortestText(divider.offset) << "\nnoise "
            << shortestText(divider.noise) << '\n';
        // Flushing brings out a write error, such as a full disk, while the old file is still in
        // place.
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
    // Gain scales the computed voltage before the offset is added: 4.0 with gain 1.01 and offset
    // 0.02 gives 4.06.
    return divider.gain * vcx5120a::voutAtCode(divider.avdd, divider.rset, divider.r1, divider.r2, code, bits) +
           divider.offset;
}

double simulatedFlicker(const SimPanel &panel, double vout)
{
    // The floor and the distance from the optimum add as the sides of a right triangle, so flicker
    // is lowest, at the floor, when vout is the optimum. With floor 3, perVolt 10 and vout 0.4
    // away it is hypot(3, 4) = 5.
    return std::hypot(panel.floor, panel.perVolt * (vout - panel.optimumVout));
}

double simulatedFlickerAtCode(const SimPanel &panel, const SimDivider &divider, int code, vcx5120a::BitMode bits)
{
    return simulatedFlicker(panel, simulatedVout(divider, code, bits));
}

double flickerReading(const SimPanel &panel, double flicker, std::mt19937 &random)
{
    // normal_distribution needs a deviation above zero. Written as a negation, the test also
    // catches NaN, and the generator is then left untouched.
    if (!(panel.noise > 0.0))
        return flicker;
    // Noise is relative to the flicker: a draw of 0.02 turns 5 into 5.1.
    return flicker * (1.0 + std::normal_distribution<double>(0.0, panel.noise)(random));
}

}  // namespace vcxctl
