#pragma once
// Word and number extraction with the semantics of a standard input stream
// (formatted extraction of std::string, double, int32 and uint32) over a
// file read in pieces, remembering where the first failed item stood.
// The numbers are taken as files/number_extraction.h describes.
//
// White space (blank, tab, line end, vertical tab, form feed, carriage return)
// separates words; line ends carry no meaning, so CR LF files read like LF ones.
//
// Memory stays bounded whatever the size of the file: the source holds one
// piece of it, and an item that runs over the end of the piece is completed
// by reading on. A word longer than kLongestWord, which no reader needs
// whole, is cut to that length (so it is still skipped as an unknown word);
// a number that long cannot be read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/read_result.h"

namespace vendrel {

class TextSource {
 public:
  // Bytes read from the file at a time.
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
  // The longest word (or number) taken whole.
  static constexpr std::size_t kLongestWord = std::size_t{1} << 20;

  // Opens the file; on failure opened() is false and result() says why.
  // `pieceBytes` is for tests, which read in tiny pieces to reach every seam.
  explicit TextSource(const std::string& path, std::size_t pieceBytes = kPieceBytes);
  // Reads `text` as the contents of a file named `name` (in results and
  // messages), in the same pieces and with the same results. `text` must
  // outlive the source.
  TextSource(std::string_view text, std::string name, std::size_t pieceBytes = kPieceBytes);
  ~TextSource();
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;

  bool opened() const { return result_.opened(); }
  // True while no extraction has failed.
  bool good() const { return !failed_; }

  // Each returns false on failure, which ends the source: later calls fail.
  // `what` names the expected item for the report ("a real number for y").
  bool word(std::string& out, std::string_view what);
  // The same word as a view into the source's piece, valid until the next
  // call on the source.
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
  std::string_view piece() const { return std::string_view(buffer_.data(), end_); }
  // Moves past white space, reading on while it runs to the end of the piece.
  void skipBlanksReading();
  // Before an item: enough of the file at hand that the item seldom runs
  // over the end of the piece. False once the source has failed.
  bool haveAhead(std::string_view what) {
    if (failed_) return false;
    return end_ - pos_ >= lookahead_ || endOfFile_ || readAhead(what);
  }
  bool readAhead(std::string_view what);
  // For an item that ran to the end of the piece: skips the blanks before it
  // and reads on. False once the source has failed.
  bool continueItem(std::string_view what);
  // Keeps what is left of the piece from pos_ on and reads more behind it,
  // growing the buffer when one item fills it. False when the item would
  // outgrow kLongestWord, or reading failed (then the source has failed).
  bool readOn();
  // readOn() for an item; an item too long ends the source, naming `what`.
  bool readOnFor(std::string_view what);
  // With the first kLongestWord + 1 characters of a word at pos_, reads past
  // the rest of it, keeping its first kLongestWord; returns where they end.
  std::size_t dropRestOfWord();
  void fillBuffer();
  void fillFromText();
  std::size_t tokenEnd(std::size_t pos) const;  // the first blank (or the end) from pos on
  std::size_t lineAt(std::size_t pos);
  // Ends the source at pos_ with `problem`.
  void fail(std::string problem);
  // Ends the source at the item at pos_, which is not `what`.
  void recordFailure(std::string_view what);
  void recordReadError(int error);

  int fd_ = -1;
  bool fromText_ = false;
  std::string_view text_;  // what is left to read, when reading a text rather than a file
  std::string buffer_;    // the piece, then room to read into
  std::size_t end_ = 0;   // bytes of the piece held in buffer_
  std::size_t pos_ = 0;   // where the next extraction starts
  std::size_t pieceBytes_;
  std::size_t lookahead_;  // read on before an item when fewer bytes than this are left
  bool endOfFile_ = false;
  bool failed_ = false;
  ReadResult result_;
  std::size_t countedTo_ = 0;    // lines are counted incrementally up to this index of buffer_
  std::size_t countedLine_ = 1;  // line at countedTo_
};

}  // namespace vendrel
