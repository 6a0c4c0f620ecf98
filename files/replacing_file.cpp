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
// Of the target's name, this much begins the temporary name, so that a long
// target name still leaves room for the rest (and a stray file of a killed
// process still shows what it was for).
constexpr std::size_t kKeptNameBytes = 32;

// A short name beside `target`: the start of its name, 16 random hex digits
// and ".tmp", at most 54 bytes whatever the length of the target's name.
std::string temporaryName(const std::string& target, std::random_device& random) {
  const std::filesystem::path path(target);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", random(), random());
  return (path.parent_path() / (path.filename().string().substr(0, kKeptNameBytes) + suffix)).string();
}

// The errors with which a system or file system without nameless files
// refuses O_TMPFILE (older kernels take it for a request to open a folder).
bool namelessUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

int lastError() { return errno != 0 ? errno : EIO; }

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : ReplacingFile(target, Options{}) {}

ReplacingFile::ReplacingFile(const std::string& target, Options options)
    : target_(outputTarget(target)), options_(std::move(options)) {
  openResult_.path = target;
  if (!target_.allowed()) {
    openResult_ = failure(target_.refusal);
    return;
  }
  int fd = -1;
  if (options_.nameless) {
    fd = openNameless();
    if (fd < 0 && !namelessUnsupported(errno)) {
      openResult_ = failure(lastError());
      return;
    }
  }
  if (fd < 0) fd = openNamed();
  if (fd < 0) {
    openResult_ = failure(lastError());
    return;
  }
  // The replaced file's permissions carry over; a new file gets the usual
  // ones (0666 less the umask).
  if (target_.exists) (void)::fchmod(fd, static_cast<mode_t>(target_.mode));
  file_ = std::make_unique<OutputFile>(fd, target);
}

ReplacingFile::~ReplacingFile() {
  if (file_ == nullptr || committed_) return;
  file_->close();  // a nameless file goes with its descriptor
  if (temporary_) ::unlink(temporary_->path().c_str());
}

int ReplacingFile::openNameless() {
  return ::open(folderOf(target_.path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

int ReplacingFile::openNamed() {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // Known to the signal handlers before the file exists, so that no
    // moment is left in which it could stay behind.
    temporary_.emplace(temporaryName(target_.path, random));
    const int fd = ::open(temporary_->path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int error = lastError();
    temporary_.reset();
    if (error != EEXIST) {
      errno = error;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

WriteResult ReplacingFile::commit() {
  if (file_ == nullptr) return openResult_;
  if (committed_) return file_->result();
  const WriteResult written = file_->flushToDisk();
  if (!written.ok) return written;
  if (options_.beforePlacing) options_.beforePlacing();
  if (const int error = place()) return failure(error);
  committed_ = true;
  temporary_.reset();
  return file_->close();
}

// Puts the finished file in place of the target; 0 or an errno-style reason.
int ReplacingFile::place() {
  if (temporary_) return std::rename(temporary_->path().c_str(), target_.path.c_str()) == 0 ? 0 : lastError();
  // A nameless file takes the target's name at once where there is no file
  // of that name; over an existing file it needs a name of its own for the
  // moment of the rename.
  if (!target_.exists) {
    const int error = linkInPlace(target_.path);
    if (error != EEXIST) return error;  // EEXIST: a file of that name came meanwhile
  }
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary_.emplace(temporaryName(target_.path, random));
    int error = linkInPlace(temporary_->path());
    if (error == 0) {
      if (std::rename(temporary_->path().c_str(), target_.path.c_str()) == 0) return 0;
      error = lastError();
      ::unlink(temporary_->path().c_str());
    }
    temporary_.reset();
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// Gives the nameless file the name `name`; 0 or an errno-style reason.
int ReplacingFile::linkInPlace(const std::string& name) {
  char fdPath[32];
  std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", file_->descriptor());
  if (::linkat(AT_FDCWD, fdPath, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = lastError();
  if (error != ENOENT) return error;
  // Without /proc the descriptor itself can be linked, with the right to.
  return ::linkat(file_->descriptor(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : error;
}

WriteResult ReplacingFile::failure(int error) const {
  WriteResult r;
  r.ok = false;
  r.path = openResult_.path;
  r.systemError = error;
  return r;
}

WriteResult replaceFileWith(const std::string& path, std::string_view bytes) {
  ReplacingFile file(path);
  if (!file.opened()) return file.openResult();
  file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.commit();
}

}  // namespace vendrel
