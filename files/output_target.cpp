#include "files/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "files/read_result.h"

namespace vendrel {

namespace {

constexpr int kMostLinks = 40;  // as the system itself follows them

int lastError() { return errno != 0 ? errno : EIO; }

// Follows symbolic links from `name` to the name they lead to in the end,
// which need not exist. Returns 0 or an errno-style reason.
int followLinks(std::string& name) {
  for (int hops = 0; hops < kMostLinks; ++hops) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT ? 0 : lastError();
    if (!S_ISLNK(st.st_mode)) return 0;
    char to[PATH_MAX];
    const ssize_t length = ::readlink(name.c_str(), to, sizeof to);
    if (length < 0) return lastError();
    if (static_cast<std::size_t>(length) == sizeof to) return ENAMETOOLONG;
    const std::string next(to, static_cast<std::size_t>(length));
    name = next.front() == '/' ? next : folderOf(name) + "/" + next;
  }
  return ELOOP;
}

// Whether a new file may be made in the folder of `path`.
int folderRefusal(const std::string& path) {
  const std::string folder = folderOf(path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return lastError();
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return lastError();
  return 0;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

OutputTarget outputTarget(const std::string& name) {
  OutputTarget target;
  target.path = name;
  if (name.empty()) {
    target.refusal = ENOENT;
    return target;
  }
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    // Something is there (links followed): only a regular file may be replaced.
    if (S_ISDIR(st.st_mode)) {
      target.refusal = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
      target.refusal = kNotARegularFile;
    } else if ((st.st_mode & 0222) == 0) {
      target.refusal = kReadOnlyFile;
    } else if (const int error = followLinks(target.path)) {
      target.refusal = error;
    } else {
      // The file is replaced by its name: a link that leads to no name of it
      // (one of the system's own, to a deleted file) cannot be followed.
      struct stat named {};
      const bool same = ::stat(target.path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
                        named.st_ino == st.st_ino;
      target.refusal = same ? folderRefusal(target.path) : ENOENT;
      target.exists = true;
      target.mode = st.st_mode & 07777;
    }
    return target;
  }
  if (errno != ENOENT) {
    target.refusal = lastError();
    return target;
  }
  // Nothing there yet, or a link that leads to a name not yet taken.
  target.refusal = followLinks(target.path);
  if (target.refusal == 0) target.refusal = folderRefusal(target.path);
  return target;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  std::string fa = a;
  std::string fb = b;
  if (followLinks(fa) != 0 || followLinks(fb) != 0) return false;
  std::error_code ea;
  std::error_code eb;
  const auto pa = std::filesystem::weakly_canonical(fa, ea);
  const auto pb = std::filesystem::weakly_canonical(fb, eb);
  return !ea && !eb && pa == pb;
}

}  // namespace vendrel
