#pragma once
// What the readers and writers report, as Python sees it: ReadError and the
// warnings of the module, OSError with the system's reason, and names of
// files as text whatever their bytes.

#include <pybind11/pybind11.h>

#include <string>

#include "files/read_result.h"
#include "files/write_result.h"

namespace vendrel::python {

namespace py = pybind11;

// Makes the module's exception and warning classes.
void addErrorClasses(py::module_& module);

// A file name or message as a str: bytes that are not UTF-8 are kept as
// the file system's encoding keeps them (os.fsdecode).
py::str fileText(const std::string& text);

// The file name an argument gives: a str, bytes or os.PathLike, as the
// file system takes it. TypeError or ValueError otherwise.
std::string pathArgument(py::handle path, const char* what);

// Raises OSError (FileNotFoundError, PermissionError, ... by the reason)
// for a file that could not be opened or written: with errno, strerror
// and filename for the system's reasons, with `message` alone for ours (a
// device or pipe, a read-only file).
[[noreturn]] void raiseFileError(int systemError, const std::string& message, const std::string& path);
[[noreturn]] void raiseWriteError(const WriteResult& result);

// Issues a warning of `category` ("ReadWarning", "ScriptWarning" or a
// builtin warning class); raises when warnings are errors.
void warn(const char* category, const std::string& message);

// Says what a reader reported: its warnings, and where it stopped if it did
// (ReadError carrying `network`, or with `partial` a ReadWarning). Raises
// OSError when the file could not be opened.
void reportRead(const ReadResult& result, bool partial, py::handle network);

}  // namespace vendrel::python
