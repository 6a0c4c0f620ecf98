#pragma once
// Loading a network by the last four characters of its path, compared
// without regard to ASCII case: ".inp" is an input script, ".dmp" a dump.

#include <string>
#include <string_view>

#include "engine/network.h"
#include "files/input_file.h"
#include "files/read_result.h"

namespace vendrel {

enum class FileType { Input, Dump, Unknown };

FileType fileTypeOf(std::string_view path);

// Reads the file into `network` with the reader its type selects. The caller
// checks the type first; an Unknown path is reported as not openable.
ReadResult loadNetworkFile(const std::string& path, Network& network);
// The same, keeping what a script says of its network in `info` (a dump
// says nothing: `info` stays empty).
ReadResult loadNetworkFile(const std::string& path, Network& network, ScriptInfo& info);

}  // namespace vendrel
