#pragma once
// An output stream that takes the first `limit` bytes and refuses every one
// after, as a file does when its disk fills up (errno ENOSPC). What it took,
// how often it was asked again, and whether it is gone, stay readable in a
// probe after the stream itself has been let go.

#include <cerrno>
#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

namespace vendrel::test {

struct StreamProbe {
  std::string taken;
  int refusals = 0;  // writes asked for after the limit
  bool destroyed = false;
};

class RefusingStream : public std::ostream {
 public:
  RefusingStream(std::shared_ptr<StreamProbe> probe, std::size_t limit)
      : std::ostream(nullptr), buf_(std::move(probe), limit) {
    rdbuf(&buf_);
  }
  ~RefusingStream() override { buf_.probe->destroyed = true; }
  RefusingStream(const RefusingStream&) = delete;
  RefusingStream& operator=(const RefusingStream&) = delete;

 private:
  // Unbuffered: every byte comes through overflow.
  struct Buf : std::streambuf {
    Buf(std::shared_ptr<StreamProbe> p, std::size_t l) : probe(std::move(p)), limit(l) {}
    int_type overflow(int_type c) override {
      if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
      if (probe->taken.size() >= limit) {
        ++probe->refusals;
        errno = ENOSPC;
        return traits_type::eof();
      }
      probe->taken.push_back(traits_type::to_char_type(c));
      return c;
    }
    std::shared_ptr<StreamProbe> probe;
    std::size_t limit;
  };
  Buf buf_;
};

}  // namespace vendrel::test
