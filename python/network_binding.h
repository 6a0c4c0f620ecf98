#pragma once
// The class vendrel.Network: an engine network shared by the threads of a
// Python program (python/shared_network.h), with its runs, its files, the
// table of its nodes and its pictures; and vendrel.load.

#include <pybind11/pybind11.h>

namespace vendrel::python {

namespace py = pybind11;

void addNetworkClass(py::module_& module);

// vendrel.load(path, partial): a Network read from an input script or a
// dump, by the name's ending.
py::object loadNetwork(const py::object& path, bool partial);

}  // namespace vendrel::python
