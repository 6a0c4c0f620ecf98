#pragma once
// Checks made before a long run, so that a file the run will need later is
// found unusable at once rather than after hours of iterating, and the
// outputs the tool writes: files, or standard output for the name "-".

#include <memory>
#include <string>
#include <string_view>

#include "files/output_file.h"

namespace vendrel::cli {

// The errno-style reason why `path` cannot be read as a file, or 0;
// kNotARegularFile for a pipe, device or socket, which no reader reads.
int unreadableReason(const std::string& path);

// The name that stands for standard output in place of an output file.
inline bool isStandardOutput(std::string_view name) { return name == "-"; }

// Whether an output can be written at `name` (files/output_target.h):
// prints why not and returns kExitFileError, or returns kExitOk. Standard
// output always can.
int checkOutput(const std::string& name);

// Prints "vendrel: NAME: reason" for an output that cannot be written, with
// a hint where one helps; returns kExitFileError.
int reportOutputRefused(const std::string& name, int reason);

// Standard output as a file of our own (a copy of its descriptor), so that
// a failed write is seen and reported like any other; named "standard
// output" in messages.
std::unique_ptr<OutputFile> openStandardOutput();

}  // namespace vendrel::cli
