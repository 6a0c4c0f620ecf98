/*
 * Builds the module's exception and warning classes and turns what the readers and writers report
 * into Python errors and warnings. Text from files goes through fileText, so names whose bytes are
 * not UTF-8 still become str. File failures become OSError with a subclass chosen by errno, and
 * stopped reads become ReadError or ReadWarning. Each error is set as Python's pending error and
 * then thrown as error_already_set, so pybind11 passes that exact object on.
 */
#include "python/python_errors.h"

#include <cstring>

#include "files/output_target.h"

namespace vendrel::python {

namespace {

constexpr const char* kReadErrorDoc =
    "A file or text was read only in part: reading stopped at the first item that could not be read.\n\n"
    "str(error) says where and why, as the command line does ('first.inp:3: expected a real number for y,\n"
    "found 'x''). Attributes: path, line (from 1), problem, and network: the Network as far as it was\n"
    "read (for apply_changes, the network changed by the statements before the stop). Pass partial=True\n"
    "to get what was read with a ReadWarning instead.";
constexpr const char* kReadWarningDoc =
    "Something a reader dropped or repaired (a link no record returns), or, with partial=True, where\n"
    "reading stopped.";
constexpr const char* kScriptWarningDoc =
    "What a script cannot hold of a network (velocities, side signals, links between ports that do not\n"
    "face each other, ...), named with the nodes that hold it; the script holds the rest. A dump keeps\n"
    "everything.";

// The class is looked up on the imported module at each call, so it finds whatever addErrorClasses
// stored there.
py::object moduleAttribute(const char* name) { return py::module_::import("vendrel").attr(name); }

py::object newClass(const char* name, const char* doc, PyObject* base) {
  // A non-null result is a new reference, which reinterpret_steal takes over; null means Python
  // has already set the error that error_already_set carries.
  PyObject* made = PyErr_NewExceptionWithDoc(name, doc, base, nullptr);
  if (made == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(made);
}

[[noreturn]] void raise(const py::object& exception) {
  // The instance's own type goes with it, so the attributes set on it (path, line, network) reach
  // the Python caller unchanged.
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
  throw py::error_already_set();
}

}  // namespace

void addErrorClasses(py::module_& module) {
  module.attr("ReadError") = newClass("vendrel.ReadError", kReadErrorDoc, PyExc_ValueError);
  module.attr("ReadWarning") = newClass("vendrel.ReadWarning", kReadWarningDoc, PyExc_UserWarning);
  module.attr("ScriptWarning") = newClass("vendrel.ScriptWarning", kScriptWarningDoc, PyExc_UserWarning);
}

py::str fileText(const std::string& text) {
  PyObject* decoded = PyUnicode_DecodeFSDefaultAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

std::string pathArgument(py::handle path, const char* what) {
  // None is refused before os.fsencode so that the message names the argument.
  if (path.is_none()) throw py::type_error(std::string(what) + " must be a file name (str, bytes or os.PathLike), not None");
  const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
  std::string name = encoded;
  // C file calls read the name up to its first null byte, so "a\0b" would quietly open "a"; such
  // names and empty ones are refused instead.
  if (name.empty()) throw py::value_error(std::string(what) + " is empty; it must name a file");
  if (name.find('\0') != std::string::npos) throw py::value_error(std::string(what) + " holds a null character");
  return name;
}

void raiseFileError(int systemError, const std::string& message, const std::string& path) {
  const py::object builtins = py::module_::import("builtins");
  // OSError built from (errno, strerror, filename) picks its subclass by errno; ENOENT, for
  // example, gives FileNotFoundError.
  if (systemError > 0) raise(builtins.attr("OSError")(systemError, std::strerror(systemError), fileText(path)));
  // Reasons of our own, beyond errno's, have no number: the message alone
  // ("PATH: not a regular file") says it all.
  raise(builtins.attr(systemError == kReadOnlyFile ? "PermissionError" : "OSError")(fileText(message)));
}

void raiseWriteError(const WriteResult& result) {
  raiseFileError(result.systemError, result.describe(), result.path);
}

void warn(const char* category, const std::string& message) {
  const py::object builtins = py::module_::import("builtins");
  // Builtin classes such as "UserWarning" are found first; "ReadWarning" and "ScriptWarning" are
  // not builtins and come from the vendrel module.
  const py::object warningClass =
      py::hasattr(builtins, category) ? builtins.attr(category) : moduleAttribute(category);
  // The warning points at the line of Python that called the module.
  py::module_::import("warnings").attr("warn")(fileText(message), warningClass, 1);
}

void reportRead(const ReadResult& result, bool partial, py::handle network) {
  if (result.status == ReadResult::Status::OpenFailed) raiseFileError(result.systemError, result.describe(), result.path);
  // The reader's warnings are issued even for a complete read; only a Partial status goes on past
  // the next line.
  for (const std::string& warning : result.warnings) warn("ReadWarning", warning);
  if (result.status != ReadResult::Status::Partial) return;
  if (partial) {
    warn("ReadWarning", result.describe() + " (reading stopped there; what was read is kept)");
    return;
  }
  // The message is the only constructor argument, so str(error) gives it; the attributes named in
  // the class's docstring are set afterwards.
  const py::object error = moduleAttribute("ReadError")(fileText(result.describe()));
  error.attr("path") = fileText(result.path);
  error.attr("line") = result.line;
  error.attr("problem") = fileText(result.problem);
  error.attr("network") = network;
  raise(error);
}

}  // namespace vendrel::python
