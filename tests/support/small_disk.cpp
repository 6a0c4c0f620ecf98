/*
 * Gives a test a small tmpfs inside a forked child. The child takes its own mount namespace, makes
 * mounts private, mounts a tmpfs of the asked size on the folder, and only then runs the work. A
 * mount failure comes back as text starting with '!', which runWithSmallDisk moves into `why`.
 */
#include "tests/support/small_disk.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/support/child_process.h"

namespace vendrel::test {

namespace {

// In the child: the mount, or why there is none (a line starting with '!').
std::string mountSmallDisk(const std::string& folder, std::size_t bytes) {
  // The new namespace is the child's alone, so mounts made in it leave the parent's mounts
  // untouched.
  if (::unshare(CLONE_NEWNS) != 0) return std::string("!no mount namespace of its own: ") + std::strerror(errno);
  // Mounts made from here on stay in this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("!mounts cannot be made private: ") + std::strerror(errno);
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // tmpfs takes its size in bytes, so bytes = 65536 gives "size=65536".
  const std::string options = "size=" + std::to_string(bytes);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    return std::string("!tmpfs cannot be mounted: ") + std::strerror(errno);
  }
  return "";
}

}  // namespace

std::optional<std::string> runWithSmallDisk(const std::string& folder, std::size_t bytes,
                                            const std::function<std::string()>& work, std::string& why) {
  const std::optional<std::string> text = textFromChild([&] {
    const std::string problem = mountSmallDisk(folder, bytes);
    return problem.empty() ? work() : problem;
  });
  if (!text) {
    why = "the child did not finish";
    return std::nullopt;
  }
  // Text returned by `work` that itself starts with '!' is read as a mount failure too.
  if (!text->empty() && (*text)[0] == '!') {
    why = text->substr(1);
    return std::nullopt;
  }
  return text;
}

}  // namespace vendrel::test
