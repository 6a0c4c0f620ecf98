/*
 * Checks the arguments Python code passes and turns them into C++ values, raising TypeError for a
 * wrong kind of object and ValueError for a value out of range, each message naming the argument
 * and what it takes. pictureFraming combines the checkers: it reads size and center through
 * pairOf, the numbers through wholeNumber and finiteReal, and the two switches through flag.
 */
#include "python/arguments.h"

#include <cmath>
#include <string>

namespace vendrel::python {

namespace {

std::string typeName(py::handle value) { return py::str(py::type::handle_of(value).attr("__name__")); }

std::string range(std::uint64_t least, std::uint64_t most) {
  return "from " + std::to_string(least) + " to " + std::to_string(most);
}

}  // namespace

// Example: threads=300 with 1 to 256 raises "threads must be a whole number from 1 to 256, not
// 300".
std::uint64_t wholeNumber(py::handle value, const char* name, std::uint64_t least, std::uint64_t most) {
  const std::string wanted = std::string(name) + " must be a whole number " + range(least, most);
  // bool is a subclass of int and would pass __index__, so it is rejected here with the same
  // message a float gets.
  if (PyBool_Check(value.ptr()) || PyFloat_Check(value.ptr())) {
    throw py::type_error(wanted + ", not " + typeName(value));
  }
  PyObject* index = PyNumber_Index(value.ptr());
  if (index == nullptr) {
    PyErr_Clear();
    throw py::type_error(wanted + ", not " + typeName(value));
  }
  const py::object number = py::reinterpret_steal<py::object>(index);
  // PyLong_AsUnsignedLongLong reports failure as all bits set, which is also a valid 64-bit
  // result, so only PyErr_Occurred tells the two apart.
  const unsigned long long got = PyLong_AsUnsignedLongLong(number.ptr());
  if (got == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) {
    PyErr_Clear();  // negative, or beyond 64 bits
    throw py::value_error(wanted + ", not " + std::string(py::str(number)));
  }
  // The number is shown as a decimal, so -5 appears as "not -5", never as a wrapped unsigned
  // value.
  if (got < least || got > most) throw py::value_error(wanted + ", not " + std::to_string(got));
  return got;
}

double finiteReal(py::handle value, const char* name) {
  // Strings and bytes are refused before conversion so that the message names their type rather
  // than whatever PyFloat_AsDouble would say.
  if (PyBool_Check(value.ptr()) || PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr())) {
    throw py::type_error(std::string(name) + " must be a real number, not " + typeName(value));
  }
  const double real = PyFloat_AsDouble(value.ptr());
  // -1.0 is a legal value, so an error is assumed only when one is also pending.
  if (real == -1.0 && PyErr_Occurred() != nullptr) {
    PyErr_Clear();
    throw py::type_error(std::string(name) + " must be a real number, not " + typeName(value));
  }
  // NaN and both infinities are refused, with their repr, e.g. "not inf".
  if (!std::isfinite(real)) {
    throw py::value_error(std::string(name) + " must be a finite number, not " + std::string(py::repr(value)));
  }
  return real;
}

bool flag(py::handle value, const char* name) {
  if (PyBool_Check(value.ptr())) return value.ptr() == Py_True;
  // The NumPy bool is matched by its type name, without importing NumPy, and read through its own
  // __bool__; ints such as 0 and 1 still fall through to TypeError.
  if (typeName(value) == "bool_") return py::cast<bool>(value.attr("__bool__")());  // numpy.bool_
  throw py::type_error(std::string(name) + " must be True or False, not " + typeName(value));
}

namespace {

// Two items of a tuple, list or other sequence (not a str).
std::pair<py::object, py::object> pairOf(py::handle value, const std::string& wanted) {
  // A str or bytes of length 2, such as "ab", is a sequence of two items, so both are refused
  // explicitly.
  if (!PySequence_Check(value.ptr()) || PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr())) {
    throw py::type_error(wanted + ", not " + typeName(value));
  }
  const py::sequence items = py::reinterpret_borrow<py::sequence>(value);
  if (items.size() != 2) throw py::value_error(wanted + ", not " + std::to_string(items.size()) + " items");
  return {items[0], items[1]};
}

}  // namespace

PictureFraming pictureFraming(py::handle size, py::handle center, py::handle scale, py::handle showSignals,
                        py::handle showValues) {
  PictureFraming framing;
  const auto [width, height] = pairOf(size, "size must be (width, height) in pixels");
  // Both sides share the one upper bound; each is cast to int only after it is checked against
  // that bound.
  const auto side = static_cast<std::uint64_t>(kLargestPictureSide);
  framing.width = static_cast<int>(wholeNumber(width, "the width", 1, side));
  framing.height = static_cast<int>(wholeNumber(height, "the height", 1, side));
  if (!center.is_none()) {
    const auto [x, y] = pairOf(center, "center must be (x, y) in plane units, or None");
    framing.center = PointF{finiteReal(x, "center x"), finiteReal(y, "center y")};
  }
  // None leaves the framing's default scale; because finiteReal has already refused NaN, the
  // negated test refuses exactly zero and negative values.
  if (!scale.is_none()) {
    const double units = finiteReal(scale, "scale");
    if (!(units > 0)) {
      throw py::value_error("scale must be above 0 (plane units per pixel), not " + std::string(py::repr(scale)));
    }
    framing.scale = units;
  }
  framing.showFlags = (flag(showSignals, "signals") ? DRAW_SIGNALS : 0) | (flag(showValues, "values") ? DRAW_VALUES : 0);
  return framing;
}

}  // namespace vendrel::python
