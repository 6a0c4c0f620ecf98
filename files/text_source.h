#pragma once
// Word and number extraction with the semantics of a standard input stream
// (formatted extraction of std::string, double, int32 and uint32), over a
// whole file held in memory, remembering where the first failed item stood.
// The numbers are taken as files/number_extraction.h describes.
//
// White space (blank, tab, line end, vertical tab, form feed, carriage return)
// separates words; line ends carry no meaning, so CR LF files read like LF ones.

#include <cstddef>
#include <cstdint>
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
  bool good() const { return !failed_; }

  // Each returns false on failure, which ends the source: later calls fail.
  // `what` names the expected item for the report ("a real number for y").
  bool word(std::string& out, std::string_view what);
  // The same word as a view into the source's text, valid while it lives.
  bool word(std::string_view& out, std::string_view what);
  bool real(double& out, std::string_view what);
  bool integer(std::int32_t& out, std::string_view what);
  bool unsignedInteger(std::uint32_t& out, std::string_view what);

  // True if nothing but white space is left (a failed read there is a normal
  // end of the file, not a cut-off item).
  bool atEnd();

  // 1-based line of the next item, for messages about items read well.
  std::size_t nextLine();

  ReadResult& result() { return result_; }

 private:
  template <typename T, typename Extract>
  bool extract(T& out, std::string_view what, Extract extractor);
  void recordFailure(std::size_t start, std::string_view what);
  std::size_t skipBlanks(std::size_t pos) const;
  std::size_t tokenEnd(std::size_t pos) const;  // the first blank (or the end) from pos on
  std::size_t lineAt(std::size_t pos);

  std::string text_;
  std::size_t pos_ = 0;  // where the next extraction starts
  bool failed_ = false;
  ReadResult result_;
  std::size_t countedTo_ = 0;    // lines are counted incrementally up to here
  std::size_t countedLine_ = 1;  // line at countedTo_
};

}  // namespace vendrel
