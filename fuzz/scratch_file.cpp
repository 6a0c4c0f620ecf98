#include "fuzz/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vendrel::fuzz {

namespace {
std::string temporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

[[noreturn]] void cannotWrite(const std::string& path) {
  std::perror(path.c_str());
  std::abort();
}
}  // namespace

ScratchFile::ScratchFile(std::string_view suffix) {
  std::string pattern = temporaryDirectory() + "/vendrel-fuzz-XXXXXX" + std::string(suffix);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) cannotWrite(pattern);
  ::close(fd);
  path_ = name.data();
}

ScratchFile::~ScratchFile() { ::unlink(path_.c_str()); }

const std::string& ScratchFile::write(std::string_view contents) {
  // A new file each time rather than the old one emptied: on file systems
  // that force an emptied file's new contents to the disk when it is closed
  // (ext4), rewriting it would wait for the disk at every input.
  // Made anew under its own name only (O_EXCL), as mkstemps made it.
  ::unlink(path_.c_str());
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (file == nullptr) cannotWrite(path_);
  // An empty input may come with no buffer at all, and fwrite must not be
  // handed a null pointer even for no bytes.
  const bool written =
      contents.empty() || std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  if (std::fclose(file) != 0 || !written) cannotWrite(path_);
  return path_;
}

}  // namespace vendrel::fuzz
