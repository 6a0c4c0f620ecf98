#pragma once
// A piece of a test run in a forked child process, for what must not touch
// the test process itself (giving up root, mounting, ending by a signal).

#include <functional>
#include <optional>
#include <string>

namespace vendrel::test {

// Forks; the child runs `work` and sends back the text it returns. Empty
// when the child did not finish normally (`work` may end it with _exit(2)
// to say it could not do its part); `work` must not use gtest assertions,
// which would be lost in the child.
std::optional<std::string> textFromChild(const std::function<std::string()>& work);

// What a child process running `work` wrote to standard error, and how it
// ended (a status as waitpid gives it). The child exits 0 if `work` returns.
struct ChildEnd {
  std::string err;
  int status = -1;
};
ChildEnd standardErrorOfChild(const std::function<void()>& work);

}  // namespace vendrel::test
