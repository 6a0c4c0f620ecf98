/*
 * Runs work in a child that gives up root for uid and gid 65534. It also widens permissions on a
 * tree so that child can read the test's files.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/child_process.h"

namespace vendrel::test {
namespace {

constexpr uid_t kNobody = 65534;

bool becomeOrdinaryUser() {
  // A process that is not root runs the work under its own identity.
  if (::geteuid() != 0) return true;
  // Supplementary groups and the gid are dropped before the uid, since after setuid the process
  // can no longer change them. The last test confirms the change took.
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
         ::geteuid() == kNobody;
}

}  // namespace

std::optional<std::string> runUnprivileged(const std::function<std::string()>& work) {
  return textFromChild([&] {
    if (!becomeOrdinaryUser()) ::_exit(2);
    return work();
  });
}

void openToEveryone(const std::string& path) {
  namespace fs = std::filesystem;
  const auto open = [](const fs::path& p) {
    const auto extra = fs::is_directory(p) ? fs::perms::others_read | fs::perms::others_exec |
                                                 fs::perms::group_read | fs::perms::group_exec
                                           : fs::perms::others_read | fs::perms::group_read;
    fs::permissions(p, extra, fs::perm_options::add);
  };
  open(path);
  if (fs::is_directory(path)) {
    for (const auto& entry : fs::recursive_directory_iterator(path)) open(entry.path());
  }
}

}  // namespace vendrel::test
