#pragma once
// Word and number extraction with the semantics of a standard input stream
// (formatted extraction of std::string, double, int32 and uint32), over a
// whole file held in memory, remembering where the first failed item stood.
//
// White space (blank, tab, line end, vertical tab, form feed, carriage return)
// separates words; line ends carry no meaning, so CR LF files read like LF ones.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "files/read_result.h"

namespace vendrel {

class TextSource {
 public:
  // Loads the file; on failure opened() is false and result() says why.
  explicit TextSource(const std::string& path);

  bool opened() const { return result_.opened(); }
  // True while no extraction has failed.
  bool good() const { return !stream_.fail() && !stream_.bad(); }

  // Each returns false on failure, which ends the source: later calls fail.
  // `what` names the expected item for the report ("a real number for y").
  bool word(std::string& out, std::string_view what);
  bool real(double& out, std::string_view what);
  bool integer(std::int32_t& out, std::string_view what);
  bool unsignedInteger(std::uint32_t& out, std::string_view what);

  // True if nothing but white space is left (a failed read there is a normal
  // end of the file, not a cut-off item).
  bool atEnd();

  ReadResult& result() { return result_; }

 private:
  template <typename T>
  bool extract(T& out, std::string_view what);
  void recordFailure(std::size_t start, std::string_view what);

  std::string text_;
  std::istringstream stream_;
  ReadResult result_;
};

}  // namespace vendrel
