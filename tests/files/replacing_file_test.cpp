// A save killed at any point leaves the old file or the complete new one,
// and nothing else: a child process saves a large network, stops at a chosen
// point and tells the test so through a pipe, and is killed there.

#include "files/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <streambuf>

#include "engine/node_kind.h"
#include "files/dump_file.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

// The points are listed in the order a save reaches them.
enum class Point { Opened, HalfWritten, Written, BeforePlacing, Placed };

const char* nameOf(Point point) {
  switch (point) {
    case Point::Opened:
      return "just opened";
    case Point::HalfWritten:
      return "half written";
    case Point::Written:
      return "written, not committed";
    case Point::BeforePlacing:
      return "on the disk, not in place";
    case Point::Placed:
      return "in place";
  }
  return "";
}

// Passes everything on to `next`, and calls `reached` once when `after`
// bytes have gone through.
class CountingBuffer : public std::streambuf {
 public:
  CountingBuffer(std::streambuf& next, std::size_t after, std::function<void()> reached)
      : next_(next), after_(after), reached_(std::move(reached)) {}

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    const std::streamsize n = next_.sputn(data, size);
    count(static_cast<std::size_t>(n));
    return n;
  }
  // An end-of-file value is acknowledged without being counted or passed on.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const int_type r = next_.sputc(traits_type::to_char_type(c));
    count(1);
    return r;
  }
  int sync() override { return next_.pubsync(); }

 private:
  // reached_ fires only when the count crosses from below after_ to after_ or above, so it runs at
  // most once. next_ is synced first so the bytes counted so far have gone on before the child
  // stops.
  void count(std::size_t n) {
    const bool before = seen_ < after_;
    seen_ += n;
    if (before && seen_ >= after_) {
      next_.pubsync();
      reached_();
    }
  }

  std::streambuf& next_;
  std::size_t after_;
  std::function<void()> reached_;
  std::size_t seen_ = 0;
};

// In the child: tells the test the point is reached, then waits to be killed.
[[noreturn]] void stopHere(int readyFd) {
  const char ready = 'r';
  if (::write(readyFd, &ready, 1) != 1) ::_exit(2);
  for (;;) ::pause();
}

class KilledSave : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    network_ = new Network;
    // 40000 nodes, alternating wire and not, on a 200-wide grid with 16 between nodes. The dump is
    // built once and shared by every case, and each forked child inherits it.
    for (int i = 0; i < 40000; ++i) test::place(*network_, i % 2 == 0 ? kWire : kNot, (i % 200) * 16.0, (i / 200) * 16.0);
    std::ostringstream dump;
    writeDump(*network_, dump);
    dump_ = new std::string(dump.str());
  }
  static void TearDownTestSuite() {
    delete network_;
    delete dump_;
  }

  // The child's part: saves the network over `target`, stopping at `point`.
  [[noreturn]] static void saveStoppingAt(const std::string& target, Point point, bool nameless, int readyFd) {
    // Exit codes 3 and 4 mark a failed open and a failed commit. The parent then reads no byte and
    // reports the status.
    ReplacingFile::Options options;
    options.nameless = nameless;
    if (point == Point::BeforePlacing) options.beforePlacing = [readyFd] { stopHere(readyFd); };
    ReplacingFile file(target, options);
    if (!file.opened()) ::_exit(3);
    if (point == Point::Opened) stopHere(readyFd);
    // HalfWritten stops once half the dump has passed through. Written stops once all of it has
    // passed, but before the commit.
    const std::size_t after = point == Point::HalfWritten ? dump_->size() / 2 : dump_->size();
    CountingBuffer counting(*file.stream().rdbuf(), after, [&] {
      if (point == Point::HalfWritten || point == Point::Written) stopHere(readyFd);
    });
    std::ostream out(&counting);
    writeDump(*network_, out);
    out.flush();
    if (!file.commit().ok) ::_exit(4);
    stopHere(readyFd);  // Placed
  }

  static Network* network_;
  static std::string* dump_;
};

Network* KilledSave::network_ = nullptr;
std::string* KilledSave::dump_ = nullptr;

TEST_F(KilledSave, LeavesTheOldFileOrTheNewOneAndNothingElse) {
  // The dump must exceed 2 MiB, which is 2 << 20 bytes.
  ASSERT_GT(dump_->size(), std::size_t{2} << 20) << "a save that takes several writes";
  const Point points[] = {Point::Opened, Point::HalfWritten, Point::Written, Point::BeforePlacing, Point::Placed};
  struct Mode {
    bool nameless;
    std::vector<int> signals;  // a named temporary file cannot outlive SIGKILL
  } modes[] = {{true, {SIGKILL, SIGTERM, SIGINT, SIGHUP}}, {false, {SIGTERM, SIGINT, SIGHUP}}};
  for (const Mode& mode : modes) {
    for (const Point point : points) {
      for (const int signal : mode.signals) {
        const std::string what = std::string(mode.nameless ? "nameless" : "named") + " temporary file, " +
                                 nameOf(point) + ", " + strsignal(signal);
        SCOPED_TRACE(what);
        test::TempDir dir;
        // The target starts out holding the old contents, so the test can tell the old file from
        // the new dump.
        const std::string target = dir.write("net.dmp", "old contents\n");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The child never returns: saveStoppingAt either stops and waits to be killed, or exits.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          ::close(ready[0]);
          saveStoppingAt(target, point, mode.nameless, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        // The read blocks until the child sends its byte, or until its end of the pipe closes
        // because it exited, which leaves reached false.
        const bool reached = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(reached) << "the child ended with status " << status << " before the point";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ended as the signal ends a process";

        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
          names.push_back(entry.path().filename().string());
        }
        // Only the target may remain, with no temporary file left beside it.
        EXPECT_EQ(names, std::vector<std::string>{"net.dmp"});
        const std::string kept = test::readWholeFile(target);
        // Only a kill after the commit may leave the new dump; every earlier point must leave the
        // old contents untouched.
        if (point == Point::Placed) {
          EXPECT_TRUE(kept == *dump_) << "the complete new dump";
        } else {
          EXPECT_EQ(kept, "old contents\n");
        }
      }
    }
  }
}

}  // namespace
}  // namespace vendrel
