/*
 * Chooses a reader from the path's ending, ignoring ASCII case: ".inp" goes to the script reader,
 * ".dmp" to the dump reader, and any other ending returns an OpenFailed result carrying ENOTSUP
 * without opening the file or changing the network.
 */
#include "files/network_loader.h"

#include <cerrno>

#include "files/ascii_case.h"
#include "files/dump_file.h"
#include "files/input_file.h"

namespace vendrel {

FileType fileTypeOf(std::string_view path) {
  if (endsWithIgnoringAsciiCase(path, ".inp")) return FileType::Input;
  if (endsWithIgnoringAsciiCase(path, ".dmp")) return FileType::Dump;
  return FileType::Unknown;
}

namespace {

ReadResult load(const std::string& path, Network& network, ScriptInfo* info) {
  switch (fileTypeOf(path)) {
    case FileType::Input:
      // Only scripts fill `info`; a dump load leaves it as it was.
      return info != nullptr ? readInputFile(path, network, *info) : readInputFile(path, network);
    case FileType::Dump:
      return readDumpFile(path, network);
    case FileType::Unknown:
      break;
  }
  ReadResult refused;
  refused.path = path;
  refused.status = ReadResult::Status::OpenFailed;
  refused.systemError = ENOTSUP;
  return refused;
}

}  // namespace

ReadResult loadNetworkFile(const std::string& path, Network& network) { return load(path, network, nullptr); }

ReadResult loadNetworkFile(const std::string& path, Network& network, ScriptInfo& info) {
  return load(path, network, &info);
}

}  // namespace vendrel
