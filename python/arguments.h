#pragma once
// The arguments Python code passes to the module, checked: a wrong type
// raises TypeError and a value out of range ValueError, each naming the
// argument and what it takes.

#include <pybind11/pybind11.h>

#include <cstdint>

#include "display/picture_view.h"

namespace vendrel::python {

namespace py = pybind11;

// An int (or anything with __index__, such as a NumPy integer; not a bool
// or a float) from `least` to `most`.
std::uint64_t wholeNumber(py::handle value, const char* name, std::uint64_t least, std::uint64_t most);

// A finite real number.
double finiteReal(py::handle value, const char* name);

// True or False (a NumPy bool too).
bool flag(py::handle value, const char* name);

// The picture that size=(width, height), center=(x, y) or None, scale or
// None, signals and values ask for.
PictureFraming pictureFraming(py::handle size, py::handle center, py::handle scale, py::handle showSignals,
                        py::handle showValues);

}  // namespace vendrel::python
