// Prints the calibrator component's divider numbers for the inputs on the command line, so the
// Python tests compare the binding's results with the component's own.
//   divider_reference range <avdd> <rset> <r1> <r2> <code> <bits>
//   divider_reference resistors <avdd> <rset> <vmax> <vmin> <code> <bits>
// Output: one line "<avdd> <rset> <r1> <r2> <vmax> <vmin> <vout> <iout_ma> <vrset>", each with
// 17 significant digits.
#include "vcx5120a/divider.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char **argv)
{
    if (argc != 8)
        return 2;
    const std::string_view kind = argv[1];
    const double a = std::strtod(argv[2], nullptr), b = std::strtod(argv[3], nullptr);
    const double c = std::strtod(argv[4], nullptr), d = std::strtod(argv[5], nullptr);
    const int code = std::atoi(argv[6]);
    const auto mode = std::atoi(argv[7]) == 7 ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
    if (kind == "range") {
        const vcx5120a::RangeComputation r = vcx5120a::computeRange({a, b, c, d}, code, mode);
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", r.avdd, r.rset, r.r1, r.r2,
                    r.result.voutMax, r.result.voutMin, r.result.vout, r.result.current.milliamps,
                    r.result.current.vrset);
        return 0;
    }
    if (kind == "resistors") {
        const vcx5120a::ResistorComputation r = vcx5120a::computeResistors({a, b, c, d}, code, mode);
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", r.avdd, r.rset, r.result.r1, r.result.r2,
                    r.voutMax, r.voutMin, r.result.vout, r.result.current.milliamps, r.result.current.vrset);
        return 0;
    }
    return 2;
}
