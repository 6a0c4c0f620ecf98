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

ReadResult loadNetworkFile(const std::string& path, Network& network) {
  switch (fileTypeOf(path)) {
    case FileType::Input:
      return readInputFile(path, network);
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

}  // namespace vendrel
