#pragma once
// An output stream that keeps what is written and counts its flushes.

#include <ostream>
#include <sstream>
#include <string>

namespace vendrel::test {

class RecordingStream {
 public:
  RecordingStream() : stream_(&buffer_) {}

  std::ostream& stream() { return stream_; }
  std::string text() const { return buffer_.str(); }
  int flushes() const { return buffer_.syncs; }

 private:
  struct Buffer : std::stringbuf {
    int syncs = 0;
    int sync() override {
      ++syncs;
      return std::stringbuf::sync();
    }
  };

  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace vendrel::test
