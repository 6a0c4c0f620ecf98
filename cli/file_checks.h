#pragma once
// Checks made before a long run, so that a file the run will need later is
// found missing at once rather than after hours of iterating.

#include <string>

namespace vendrel::cli {

// The errno-style reason why `path` cannot be read as a file, or 0;
// kNotARegularFile for a pipe, device or socket, which no reader reads.
int unreadableReason(const std::string& path);

// The errno-style reason why a file cannot be created or replaced at
// `path`, or 0.
int unwritableReason(const std::string& path);

}  // namespace vendrel::cli
