/*
 * Runs test work in a forked child and collects its output through a pipe. forkWithPipe reads
 * everything the child writes until the pipe closes, then waits for the child. The two public
 * helpers differ only in whether the child writes a returned string or has its standard error
 * pointed at the pipe.
 */
#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace vendrel::test {

namespace {

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A failed or zero-length write ends the loop, so the parent then receives only part of the
    // text.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Forks; `child` runs in the child with the writing end of a pipe, whatever
// it writes there comes back with the child's status.
ChildEnd forkWithPipe(const std::function<void(int fd)>& child) {
  ChildEnd end;
  int fds[2];
  if (::pipe(fds) != 0) return end;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return end;
  }
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
    ::close(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  char buffer[4096];
  // Reading until end of file before waitpid lets a child that writes more than the pipe holds run
  // to its end instead of blocking.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) end.err.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  // A status of -1 makes textFromChild treat the child as not finished.
  if (::waitpid(pid, &end.status, 0) != pid) end.status = -1;
  return end;
}

}  // namespace

std::optional<std::string> textFromChild(const std::function<std::string()>& work) {
  const ChildEnd end = forkWithPipe([&](int fd) { writeAll(fd, work()); });
  if (end.status == -1 || !WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0) return std::nullopt;
  return end.err;
}

ChildEnd standardErrorOfChild(const std::function<void()>& work) {
  return forkWithPipe([&](int fd) {
    ::dup2(fd, STDERR_FILENO);
    work();
  });
}

}  // namespace vendrel::test
