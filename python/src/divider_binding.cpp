// pelkhid.divider and pelkhid.resistors: the component's divider model with its input rules.
// An input that the rules would repair (and the R1+R2 warning) raises ValueError with the rule's
// text instead, so a script never computes with a value it did not give.
#include "bindings.h"
#include "bit_mode.h"

#include "vcx5120a/divider.h"
#include "vcx5120a/e_series.h"

#include <cmath>
#include <optional>
#include <string>

namespace py = pybind11;

namespace pelkhidpy {

namespace {

// Computes a VCOM divider either from its resistors or from a wanted output range, and hands the
// outcome to Python as one flat, read-only value. Both entry functions check the code and the
// finiteness of the inputs, call the component's model, turn its warnings into an error and then
// fill the struct. resistors() with a series rounds both resistors and passes them through
// divider(), so the reported range belongs to the rounded parts. No state is kept between calls.
struct DividerValues {
    // The return statements below fill these by position. They are all doubles, so a changed order
    // here would still compile and put values under the wrong names.
    double avdd, rset, r1, r2, vmax, vmin, vout, ioutMa, vrset;
    int code, bits;
};

// The mode of `bits`, with `code` checked against its range.
vcx5120a::BitMode checkedMode(int bits, int code)
{
    // The width comes first because it decides the code's limit: 128 is valid with 8 bits and
    // refused with 7.
    const vcx5120a::BitMode mode = requireBitMode(bits);
    if (!vcx5120a::codeInRange(code, mode))
        throw py::value_error("code must be 0.." + std::to_string(vcx5120a::topCode(mode)) + " in " +
                              std::to_string(bits) + "-bit mode, got " + std::to_string(code));
    return mode;
}

void checkFinite(const char *name, std::optional<double> value)
{
    // An empty optional passes, which lets vmax and vmin be left out; infinities and NaN are
    // refused. A plain double converts to the optional by itself.
    if (value && !std::isfinite(*value))
        throw py::value_error(std::string(name) + " must be a finite number");
}

void raiseWarnings(const std::vector<vcx5120a::InputAdjustment> &adjustments)
{
    // Joins all warnings with "; " so that one exception reports several bad inputs together.
    std::string warnings;
    for (const vcx5120a::InputAdjustment &adjustment : adjustments) {
        // An adjustment without text does not raise.
        if (adjustment.warning.empty())
            continue;
        if (!warnings.empty())
            warnings += "; ";
        warnings += adjustment.warning;
    }
    if (!warnings.empty())
        throw py::value_error(warnings);
}

DividerValues divider(double avdd, double rset, double r1, double r2, int code, int bits)
{
    const vcx5120a::BitMode mode = checkedMode(bits, code);
    checkFinite("avdd", avdd);
    checkFinite("rset", rset);
    checkFinite("r1", r1);
    checkFinite("r2", r2);
    // The computation returns the inputs it worked with next to the result, and those may differ
    // from the ones given.
    const vcx5120a::RangeComputation c = vcx5120a::computeRange({avdd, rset, r1, r2}, code, mode);
    // Must come before c's values are used: a repaired input with a warning raises here and is not
    // returned as if the script had given it.
    raiseWarnings(c.adjustments);
    // Finite inputs can still overflow in the model: 1e308 + 1e308 is above the largest double,
    // about 1.8e308.
    if (!vcx5120a::hasFiniteRange(c))
        throw py::value_error("the divider has no finite output range: R1 + R2 must be above 0 and every value finite");
    const vcx5120a::RangeResult &r = c.result;
    return {c.avdd, c.rset, c.r1, c.r2, r.voutMax, r.voutMin, r.vout, r.current.milliamps, r.current.vrset, code, bits};
}

DividerValues resistors(std::optional<double> vmax, std::optional<double> vmin, double avdd, double rset, int code,
                        int bits, std::optional<std::string> series)
{
    std::optional<vcx5120a::ESeries> standard;
    // The name is resolved before anything is computed; without a name `standard` stays empty and
    // the exact resistors are returned.
    if (series) {
        standard = vcx5120a::eSeriesNamed(*series);
        // repr() quotes the rejected name, so 'E12' appears in the message with its quotes and odd
        // characters are escaped.
        if (!standard)
            throw py::value_error("series must be 'E24' or 'E96', not " +
                                  py::repr(py::str(*series)).cast<std::string>());
    }
    const vcx5120a::BitMode mode = checkedMode(bits, code);
    // A limit left out passes this test and goes into the model still empty; the model supplies
    // the default, which comes back in c.voutMax or c.voutMin.
    checkFinite("vmax", vmax);
    checkFinite("vmin", vmin);
    checkFinite("avdd", avdd);
    checkFinite("rset", rset);
    const vcx5120a::ResistorComputation c = vcx5120a::computeResistors({avdd, rset, vmax, vmin}, code, mode);
    // As in divider(), this raises before a repaired value can reach the caller.
    raiseWarnings(c.adjustments);
    const vcx5120a::ResistorResult &r = c.result;
    if (standard) {
        // The nearest resistors one can order, and the range they give.
        const std::optional<double> r1 = vcx5120a::nearestInSeries(r.r1, *standard);
        // Each resistor is rounded on its own, so their ratio shifts, and the range with it. An R1
        // of 10300 ohm becomes 10000 in E24, whose next value is 11000.
        const std::optional<double> r2 = vcx5120a::nearestInSeries(r.r2, *standard);
        // VOUTmax = AVDD makes R2 infinite, and that has no nearest part. With a series this is an
        // error, while the plain return below passes the value on.
        if (!r1 || !r2)
            throw py::value_error("the resistors for this range are not positive finite values");
        // Recomputes the range from the rounded parts, so vmax and vmin may differ from those
        // asked for; divider()'s own checks apply here too.
        return divider(c.avdd, c.rset, *r1, *r2, code, bits);
    }
    // There is no finite-range test on this path, because an R2 that is not finite is a documented
    // result.
    return {c.avdd, c.rset, r.r1, r.r2, c.voutMax, c.voutMin, r.vout, r.current.milliamps, r.current.vrset, code, bits};
}

std::string describe(const DividerValues &v)
{
    // Python's own float repr gives the shortest text that reads back to the same number: 0.1
    // stays 0.1, where std::to_string would write 0.100000.
    return "<pelkhid.Divider avdd=" + py::repr(py::float_(v.avdd)).cast<std::string>() +
           " rset=" + py::repr(py::float_(v.rset)).cast<std::string>() +
           " r1=" + py::repr(py::float_(v.r1)).cast<std::string>() +
           " r2=" + py::repr(py::float_(v.r2)).cast<std::string>() + " code=" + std::to_string(v.code) +
           " vout=" + py::repr(py::float_(v.vout)).cast<std::string>() + ">";
}

}  // namespace

void bindDivider(py::module_ &module)
{
    // No constructor is bound, so scripts get a Divider from divider() or resistors(), and its
    // fields cannot be changed afterwards.
    py::class_<DividerValues>(module, "Divider", R"doc(
A VCOM divider at one code: R1 from AVDD to VCOM, R2 from VCOM to ground, and the current IOUT
that the calibrator draws out of the VCOM node through RSET. Volts, ohms, milliamperes.)doc")
        .def_readonly("avdd", &DividerValues::avdd, "AVDD (V).")
        .def_readonly("rset", &DividerValues::rset, "RSET (ohm).")
        .def_readonly("r1", &DividerValues::r1, "R1 (ohm), from AVDD to VCOM.")
        .def_readonly("r2", &DividerValues::r2, "R2 (ohm), from VCOM to ground.")
        .def_readonly("vmax", &DividerValues::vmax, "VOUT at the top code, where no current flows (V).")
        .def_readonly("vmin", &DividerValues::vmin, "VOUT at code 0 (V).")
        .def_readonly("vout", &DividerValues::vout, "VOUT at the code (V).")
        .def_readonly("iout_ma", &DividerValues::ioutMa, "IOUT at the code (mA).")
        .def_readonly("vrset", &DividerValues::vrset, "The voltage across RSET at the code (V).")
        .def_readonly("code", &DividerValues::code, "The code the values are for.")
        .def_readonly("bits", &DividerValues::bits, "The code width: 8 or 7.")
        .def("__repr__", &describe);

    // pybind11 matches these names to the C++ parameters by position. Most are doubles, so an
    // order that differs from the function's would not be noticed when compiling.
    module.def("divider", &divider, py::arg("avdd") = vcx5120a::kDefaultAvdd, py::arg("rset") = vcx5120a::kDefaultRset,
               py::arg("r1") = vcx5120a::kDefaultR1, py::arg("r2") = vcx5120a::kDefaultR2, py::arg("code") = 0,
               py::arg("bits") = 8, R"doc(
The output range of a divider: VOUT, IOUT and VRSET at the code, VOUTmax and VOUTmin.

Raises ValueError for a code outside the mode's range, a value that is not finite, AVDD or RSET
at or below zero, R1 + R2 at or below zero, and a divider whose range is not finite (values so
large that the model overflows).)doc");
    module.def("resistors", &resistors, py::arg("vmax") = py::none(), py::arg("vmin") = py::none(),
               py::arg("avdd") = vcx5120a::kDefaultAvdd, py::arg("rset") = vcx5120a::kDefaultRset, py::arg("code") = 0,
               py::arg("bits") = 8, py::arg("series") = py::none(), R"doc(
The resistors R1 and R2 for a wanted range VOUTmin..VOUTmax, then VOUT, IOUT and VRSET at the code.
With series="E24" or "E96" the result holds the nearest resistors of that series instead, with
the range (vmax, vmin) and VOUT that they give.

vmax defaults to AVDD and vmin to 0. Raises ValueError for a code outside the mode's range, a
value that is not finite, AVDD at or below zero, VOUTmax above AVDD, VOUTmin not below VOUTmax
and RSET at or below zero. VOUTmax = AVDD gives an R2 that is not finite; it is returned as such.)doc");
}

}  // namespace pelkhidpy
