// The Python module `vendrel`: networks from scripts, notebooks and
// sweeps, with the engine, files and pictures of the command-line tool.

#include <pybind11/pybind11.h>

#include <sstream>

#include "files/network_generator.h"
#include "python/arguments.h"
#include "python/network_binding.h"
#include "python/offscreen_pictures.h"
#include "python/python_errors.h"

namespace py = pybind11;

namespace vendrel::python {

namespace {

// As `vendrel gen` takes them.
constexpr std::uint64_t kMostGeneratedNodes = 100000000;

// Checks the family and the numbers while the interpreter's lock is held, then writes the script
// with the lock released so that other Python threads run meanwhile; the warning waits until the
// lock is taken back, since warn calls into Python.
py::str generate(const std::string& familyName, const py::object& nodes, const py::object& seed) {
  const auto family = networkFamilyNamed(familyName);
  if (!family) throw py::value_error("unknown family '" + familyName + "' (lattice, crowd or mixed)");
  const std::uint64_t count = wholeNumber(nodes, "nodes", 0, kMostGeneratedNodes);
  // The seed spans the whole 64-bit range, as the docstring's 0 to 2**64 - 1 says.
  const std::uint64_t chosen = wholeNumber(seed, "seed", 0, std::numeric_limits<std::uint64_t>::max());
  std::string script;
  std::uint64_t made = 0;
  {
    py::gil_scoped_release released;
    std::ostringstream out;
    made = writeGeneratedNetwork(*family, count, chosen, out);
    // Called on an rvalue, str() moves the stream's buffer out instead of copying the whole
    // script.
    script = std::move(out).str();
  }
  // With 10000 nodes asked for and 9950 written, the warning reads "9950 nodes written of the
  // 10000 asked for ..."; the shorter script is still returned.
  if (made < count) {
    warn("UserWarning", std::to_string(made) + " nodes written of the " + std::to_string(count) +
                            " asked for (a mixed network leaves a site empty in front of each creator, and large "
                            "ones run out of sites)");
  }
  // The script is turned into a Python str here, after the lock has been taken back.
  return py::str(script);
}

constexpr const char* kModuleDoc = R"(Networks of simulated nodes, as the vendrel tool and the desktop program run them.

    import vendrel
    net = vendrel.load("examples/clock.inp")
    net.run(100)
    a = net.nodes()                  # a NumPy structured array, one row per node
    a[a["keyword"] == "not"]["signal"]
    net.save_picture("clock.png")
    net.save("clock.dmp")

Everything gives the same bits and the same pictures as the command line:
see help(vendrel.Network). generate() writes the scripts of `vendrel gen`.)";

constexpr const char* kLoadDoc = R"(Reads a network from an input script (.inp) or a dump (.dmp), by the
name's ending in any case (str, bytes or os.PathLike).

A file that cannot be opened raises OSError. A file read only in part
raises ReadError with the command line's message ('first.inp:3: expected a
real number for y, found 'x'') and what was read as .network; with
partial=True, what was read is returned, with a ReadWarning. Links a dump
reader drops come as ReadWarning.)";

constexpr const char* kGenerateDoc = R"(The input script `vendrel gen --family FAMILY --nodes NODES --seed SEED`
writes, as a str: the same family, nodes and seed always give the same
script, byte for byte.

family: 'lattice' (logic loops on a square grid), 'crowd' (overlapping
moving bodies) or 'mixed' (every kind; from about 10000 nodes on it comes
out up to about 1% short, with a warning). nodes: 0 to 100000000; seed: 0
to 2**64 - 1. Read it with Network.from_script().)";

}  // namespace

}  // namespace vendrel::python

PYBIND11_MODULE(vendrel, module) {
  using namespace vendrel::python;
  module.doc() = kModuleDoc;
  // The exception and warning classes are attached before the rest, so ReadError and the warnings
  // are there before any function that raises them.
  addErrorClasses(module);
  addNetworkClass(module);
  // kw_only makes partial keyword-only: load(path, partial=True), never load(path, True).
  module.def("load", &loadNetwork, kLoadDoc, py::arg("path"), py::kw_only(), py::arg("partial") = false);
  // With no arguments, generate(family) writes 1000 nodes with seed 1.
  module.def("generate", &generate, kGenerateDoc, py::arg("family"), py::arg("nodes") = 1000, py::arg("seed") = 1);
  // Qt's application goes before the interpreter does.
  py::module_::import("atexit").attr("register")(py::cpp_function([] { endOffscreenPictures(); }));
}
