#include "files/network_loader.h"

#include <cerrno>

#include "files/input_file.h"

namespace vendrel {

namespace {
bool endsWithIgnoringCase(std::string_view path, std::string_view suffix) {
  if (path.size() < suffix.size()) return false;
  const std::string_view tail = path.substr(path.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}
}  // namespace

FileType fileTypeOf(std::string_view path) {
  if (endsWithIgnoringCase(path, ".inp")) return FileType::Input;
  if (endsWithIgnoringCase(path, ".dmp")) return FileType::Dump;
  return FileType::Unknown;
}

ReadResult loadNetworkFile(const std::string& path, Network& network) {
  switch (fileTypeOf(path)) {
    case FileType::Input:
      return readInputFile(path, network);
    case FileType::Dump:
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
