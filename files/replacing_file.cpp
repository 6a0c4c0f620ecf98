#include "files/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace vendrel {

namespace {

constexpr int kNameAttempts = 16;

// A link is followed, so that saving through it replaces the file it names
// rather than the link itself.
std::string resolvedTarget(const std::string& target) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(target, ec)) return target;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
  return ec ? target : resolved.string();
}

std::string temporaryName(const std::string& target, std::random_device& random) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", random(), random());
  return target + suffix;
}

// Creates a fresh temporary file; the target's permissions carry over, a new
// file gets the usual ones (0666 less the umask).
int createTemporary(const std::string& target, std::string& name) {
  struct stat existing {};
  const bool hasTarget = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = temporaryName(target, random);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0 && hasTarget) (void)::fchmod(fd, existing.st_mode & 07777);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : target_(resolvedTarget(target)) {
  openResult_.path = target;
  const int fd = createTemporary(target_, temporary_);
  if (fd < 0) {
    openResult_ = failure(errno);
    return;
  }
  file_ = std::make_unique<OutputFile>(fd, target);
}

ReplacingFile::~ReplacingFile() {
  if (file_ == nullptr || committed_) return;
  file_->close();
  ::unlink(temporary_.c_str());
}

WriteResult ReplacingFile::commit() {
  if (file_ == nullptr) return openResult_;
  if (committed_) return file_->result();
  WriteResult result = file_->close(/*syncToDisk=*/true);
  if (result.ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) result = failure(errno);
  committed_ = result.ok;
  return result;
}

WriteResult ReplacingFile::failure(int error) const {
  WriteResult r;
  r.ok = false;
  r.path = openResult_.path;
  r.systemError = error;
  return r;
}

}  // namespace vendrel
