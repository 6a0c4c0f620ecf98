#pragma once
// Dump files (.dmp): the complete state of a network, ten text lines per node.

#include <string>

#include "engine/network.h"
#include "files/read_result.h"
#include "files/write_result.h"

namespace vendrel {

// Writes every node in walking order. An existing file at `path` is replaced
// only once the new contents are complete.
WriteResult writeDumpFile(const Network& network, const std::string& path);

// Adds the dump's nodes to `network` (never clears it) and resolves links.
ReadResult readDumpFile(const std::string& path, Network& network);

}  // namespace vendrel
