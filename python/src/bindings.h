// The parts of the _pelkhid module, each adding its classes and functions.
#pragma once

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace pelkhidpy {

void bindConnection(pybind11::module_ &module);
void bindBoard(pybind11::module_ &module);
void bindCalibrator(pybind11::module_ &module);
void bindDivider(pybind11::module_ &module);
void bindStation(pybind11::module_ &module);

}  // namespace pelkhidpy
