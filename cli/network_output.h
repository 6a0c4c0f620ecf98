#pragma once
// The network a verb ends with, written as a dump or as an input script: to
// a file, which is replaced only once the new one is complete, or to
// standard output for the name "-". What a script cannot hold is said on
// standard error as warnings.

#include <string>

#include "engine/network.h"
#include "files/write_result.h"

namespace vendrel::cli {

// Prints why a write failed; returns kExitOk or kExitFileError.
int reportWrite(const WriteResult& result);

// Write `network` to `name`; kExitOk or kExitFileError.
int saveDump(const Network& network, const std::string& name);
int saveScript(const Network& network, const std::string& name);

}  // namespace vendrel::cli
