#pragma once
// Runs a piece of a test as an ordinary user. Permission bits do not stop
// root, and CI runs as root, so the cases about unreadable files and
// read-only folders drop to "nobody" in a child process to mean anything.

#include <functional>
#include <optional>
#include <string>

namespace vendrel::test {

// Forks; the child gives up root (if it has it) for uid and gid 65534, runs
// `work` and sends back the text it returns. Empty when the child could not
// become an ordinary user or did not finish; `work` must not use gtest
// assertions (they would be lost in the child).
std::optional<std::string> runUnprivileged(const std::function<std::string()>& work);

// Makes `path` and everything in it readable (and directories searchable) by
// every user, so that the unprivileged child can reach the files.
void openToEveryone(const std::string& path);

}  // namespace vendrel::test
