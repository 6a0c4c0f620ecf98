/*
 * Turns an uncaught std::bad_alloc into one line on standard error and exit status 1. nowDoing
 * writes the activity text into whichever of two fixed buffers is not current and then atomically
 * publishes it, and runningWith stores the node count. reportAndExit, reached from the terminate
 * handler that installOutOfMemoryReport sets, reads both without allocating. It writes the line
 * with write(2), removes temporary files and calls _Exit. Other uncaught exceptions go to the
 * handler that was in place before, or to abort.
 */
#include "cli/out_of_memory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "files/temporary_names.h"

namespace vendrel::cli {

namespace {

constexpr std::size_t kLongestActivity = 1024;

// The report must be made without allocating, from whichever thread ran out,
// so its parts wait in fixed buffers. An activity is written into the buffer
// not in use and then published, so a reader never sees one half written.
struct Activity {
  char text[kLongestActivity];
  bool countingNodes;
};

Activity activities[2] = {{"running", false}, {"running", false}};
std::atomic<const Activity*> current{&activities[0]};
std::atomic<std::uint64_t> nodeCount{0};
std::terminate_handler previousHandler = nullptr;

void append(char*& out, const char* end, std::string_view text) {
  // Clamps the copy to the space left, so an overlong part shortens the line instead of running
  // past `line`, and `out` never passes `end`.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(end - out));
  std::memcpy(out, text.data(), n);
  out += n;
}

[[noreturn]] void reportAndExit() {
  const Activity& activity = *current.load();
  // The 128 extra bytes cover the fixed words and up to 20 digits of a 64-bit count, about 63
  // bytes, beside the activity's at most 1023 characters.
  char line[kLongestActivity + 128];
  char* out = line;
  const char* const end = line + sizeof line;
  append(out, end, "vendrel: out of memory while ");
  append(out, end, activity.text);
  if (activity.countingNodes) {
    // 24 bytes hold the 20 digits of the largest 64-bit count, so to_chars has room for any count.
    char digits[24];
    const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, nodeCount.load());
    append(out, end, ", with ");
    append(out, end, std::string_view(digits, static_cast<std::size_t>(last - digits)));
    append(out, end, " nodes");
  }
  append(out, end, "\n");
  // write goes straight to the descriptor with no stdio buffering, and its result is not used
  // because the process exits either way.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, static_cast<std::size_t>(out - line));
  removeTemporaryFiles();
  std::_Exit(1);
}

[[noreturn]] void onTerminate() {
  // Inside a terminate handler, std::current_exception yields the exception that led to terminate,
  // if any, and rethrowing it is how its type is tested.
  if (const std::exception_ptr uncaught = std::current_exception()) {
    try {
      std::rethrow_exception(uncaught);
    } catch (const std::bad_alloc&) {
      reportAndExit();
    } catch (...) {
    }
  }
  // Any other exception, or terminate with none, goes to the handler installed before this one,
  // and abort follows if that handler returns.
  if (previousHandler != nullptr) previousHandler();
  std::abort();
}

}  // namespace

void installOutOfMemoryReport() {
  const std::terminate_handler previous = std::set_terminate(onTerminate);
  // A second call would otherwise record onTerminate as its own previous handler, and it would
  // then call itself.
  if (previous != onTerminate) previousHandler = previous;
}

void nowDoing(std::string_view activity, bool countingNodes) {
  // Writes into the buffer that is not current, so a report on another thread that is reading the
  // current buffer sees a whole text.
  Activity& next = current.load() == &activities[0] ? activities[1] : activities[0];
  // Keeps at most 1023 characters so that the terminating NUL always fits.
  const std::size_t n = std::min(activity.size(), kLongestActivity - 1);
  std::memcpy(next.text, activity.data(), n);
  next.text[n] = '\0';
  next.countingNodes = countingNodes;
  current.store(&next);
}

// Relaxed order is enough because the count is only read for the message and orders no other data.
void runningWith(std::uint64_t nodes) { nodeCount.store(nodes, std::memory_order_relaxed); }

}  // namespace vendrel::cli
