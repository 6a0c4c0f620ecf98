#include "cli/file_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "files/read_result.h"

namespace vendrel::cli {

namespace {
int reasonOf(int result) { return result == 0 ? 0 : (errno != 0 ? errno : EIO); }
}  // namespace

int unreadableReason(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return reasonOf(-1);
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kNotARegularFile;
  return reasonOf(::access(path.c_str(), R_OK));
}

int unwritableReason(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  if (::stat(dir.c_str(), &st) != 0) return reasonOf(-1);
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  return reasonOf(::access(dir.c_str(), W_OK | X_OK));
}

}  // namespace vendrel::cli
