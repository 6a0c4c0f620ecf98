#include "files/text_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "files/number_extraction.h"

namespace vendrel {

namespace {
constexpr std::size_t kShownTokenLength = 40;
// Before an item, the piece is read on when fewer bytes than this are left,
// so that items seldom run over its end.
constexpr std::size_t kLookahead = 64 * 1024;
constexpr std::size_t kSmallestPiece = 4096;

// The line ends in [from, to), eight bytes at a time: every line of a
// large file is counted once as the file is read, so this must cost little.
std::size_t lineEnds(const char* from, const char* to) {
  constexpr std::uint64_t kLineEnds = 0x0a0a0a0a0a0a0a0aULL;
  constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  std::size_t count = 0;
  for (; to - from >= 8; from += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, 8);
    word ^= kLineEnds;  // a zero byte where a line end was
    // 1 in each byte that is zero, 0 in the others; the multiplication adds
    // the eight bytes up into the top one.
    const std::uint64_t zeros = ~(((word & kLow7) + kLow7) | word | kLow7) >> 7;
    count += static_cast<std::size_t>((zeros * 0x0101010101010101ULL) >> 56);
  }
  for (; from < to; ++from) count += *from == '\n' ? 1 : 0;
  return count;
}

// A token as a message may show it: control and non-ASCII bytes escaped.
std::string printable(std::string_view token) {
  std::string out;
  for (const char c : token) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    }
  }
  return out;
}

// Opens a regular file for reading. Nothing else is read: opening a pipe
// could wait for a writer that never comes, and a device such as /dev/zero
// never ends. The type is looked at before opening (some devices act when
// opened) and again on the open file, in case the name changed meanwhile.
int openRegularFile(const std::string& path, int& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotARegularFile;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = errno != 0 ? errno : ENOENT;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotARegularFile;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TextSource::TextSource(const std::string& path, std::size_t pieceBytes)
    : pieceBytes_(std::max<std::size_t>(pieceBytes, 1)), lookahead_(std::min(pieceBytes_ / 2, kLookahead)) {
  result_.path = path;
  int error = 0;
  fd_ = openRegularFile(path, error);
  if (fd_ < 0) {
    recordReadError(error);
    return;
  }
  // A small file needs no more than its own size (and a byte to see its end).
  struct stat st {};
  const std::size_t fileBytes = ::fstat(fd_, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  buffer_.resize(std::min(pieceBytes_, std::max(fileBytes + 1, kSmallestPiece)));
  fillBuffer();
}

TextSource::TextSource(std::string_view text, std::string name, std::size_t pieceBytes)
    : fromText_(true),
      text_(text),
      pieceBytes_(std::max<std::size_t>(pieceBytes, 1)),
      lookahead_(std::min(pieceBytes_ / 2, kLookahead)) {
  result_.path = std::move(name);
  buffer_.resize(std::min(pieceBytes_, std::max(text.size() + 1, kSmallestPiece)));
  fillBuffer();
}

TextSource::~TextSource() {
  if (fd_ >= 0) ::close(fd_);
}

void TextSource::fillBuffer() {
  if (fromText_) {
    fillFromText();
    return;
  }
  while (end_ < buffer_.size() && !endOfFile_) {
    const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      recordReadError(errno != 0 ? errno : EIO);
      return;
    }
    if (n == 0) endOfFile_ = true;
    end_ += static_cast<std::size_t>(n);
  }
}

// As a file is read: the end is seen once a read finds room left over.
void TextSource::fillFromText() {
  const std::size_t n = std::min(buffer_.size() - end_, text_.size());
  std::memcpy(buffer_.data() + end_, text_.data(), n);
  end_ += n;
  text_.remove_prefix(n);
  if (text_.empty() && end_ < buffer_.size()) endOfFile_ = true;
}

bool TextSource::readOn() {
  if (pos_ > 0) {
    lineAt(pos_);  // the lines of what is dropped are counted first
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    countedTo_ -= pos_;
    pos_ = 0;
  }
  if (end_ == buffer_.size()) {
    // One item fills the buffer: make room for more of it.
    if (buffer_.size() > kLongestWord) return false;
    buffer_.resize(std::min(std::max(2 * buffer_.size(), std::size_t{64}), kLongestWord + 1));
  }
  fillBuffer();
  return !failed_;
}

bool TextSource::readOnFor(std::string_view what) {
  if (readOn()) return true;
  if (!failed_) {
    fail("expected " + std::string(what) + ", found a word of more than " + std::to_string(kLongestWord) +
         " characters");
  }
  return false;
}

void TextSource::skipBlanksReading() {
  for (;;) {
    while (pos_ < end_ && isStreamBlank(buffer_[pos_])) ++pos_;
    if (pos_ < end_ || endOfFile_ || failed_) return;
    readOn();
  }
}

bool TextSource::readAhead(std::string_view what) {
  skipBlanksReading();
  if (end_ - pos_ < lookahead_ && !endOfFile_) readOnFor(what);
  return !failed_;
}

bool TextSource::continueItem(std::string_view what) {
  skipBlanksReading();  // a long run of blanks is dropped as it is read
  return !failed_ && (pos_ == end_ || readOnFor(what));
}

std::size_t TextSource::tokenEnd(std::size_t pos) const {
  while (pos < end_ && !isStreamBlank(buffer_[pos])) ++pos;
  return pos;
}

template <typename T, typename Extract>
bool TextSource::extract(T& out, std::string_view what, Extract extractor) {
  if (!haveAhead(what)) return false;
  for (;;) {
    const auto taken = extractor(piece(), pos_);
    // An item that runs to the end of the piece may go on in the file.
    if (taken.end == end_ && !endOfFile_) {
      if (!continueItem(what)) return false;
      continue;
    }
    if (taken.stored) out = taken.value;
    if (!taken.ok) {
      recordFailure(what);
      return false;
    }
    pos_ = taken.end;
    return true;
  }
}

bool TextSource::word(std::string& out, std::string_view what) {
  std::string_view view;
  if (!word(view, what)) return false;
  out.assign(view);
  return true;
}

bool TextSource::word(std::string_view& out, std::string_view what) {
  if (!haveAhead(what)) return false;
  while (pos_ < end_ && isStreamBlank(buffer_[pos_])) ++pos_;
  if (pos_ == end_) skipBlanksReading();
  if (failed_) return false;
  if (pos_ == end_) {
    recordFailure(what);
    return false;
  }
  std::size_t end = tokenEnd(pos_);
  while (end == end_ && !endOfFile_) {
    const std::size_t scanned = end - pos_;
    if (!readOn()) {
      if (failed_) return false;
      end = dropRestOfWord();
      break;
    }
    end = tokenEnd(pos_ + scanned);
  }
  out = piece().substr(pos_, end - pos_);
  pos_ = end;
  return true;
}

std::size_t TextSource::dropRestOfWord() {
  const std::size_t kept = pos_ + kLongestWord;
  if (buffer_.size() < kept + pieceBytes_) buffer_.resize(kept + pieceBytes_);
  for (;;) {
    end_ = kept;
    fillBuffer();
    const std::size_t wordEnd = tokenEnd(kept);
    if (wordEnd < end_ || endOfFile_ || failed_) {
      // What follows the word moves up behind its kept part. The dropped
      // characters were no blanks, so no line end is lost.
      std::memmove(buffer_.data() + kept, buffer_.data() + wordEnd, end_ - wordEnd);
      end_ = kept + (end_ - wordEnd);
      return kept;
    }
  }
}

bool TextSource::real(double& out, std::string_view what) { return extract(out, what, extractDouble); }
bool TextSource::integer(std::int32_t& out, std::string_view what) { return extract(out, what, extractInt32); }
bool TextSource::unsignedInteger(std::uint32_t& out, std::string_view what) {
  return extract(out, what, extractUint32);
}

bool TextSource::atEnd() {
  if (failed_) return false;
  while (pos_ < end_ && isStreamBlank(buffer_[pos_])) ++pos_;
  if (pos_ < end_) return false;
  skipBlanksReading();
  return !failed_ && pos_ == end_;
}

std::size_t TextSource::nextLine() {
  skipBlanksReading();
  return lineAt(pos_);
}

std::size_t TextSource::lineAt(std::size_t pos) {
  pos = std::min(pos, end_);
  const char* const data = buffer_.data();
  if (pos >= countedTo_) {
    countedLine_ += lineEnds(data + countedTo_, data + pos);
  } else {
    countedLine_ -= lineEnds(data + pos, data + countedTo_);
  }
  countedTo_ = pos;
  return countedLine_;
}

void TextSource::fail(std::string problem) {
  result_.status = ReadResult::Status::Partial;
  result_.line = lineAt(pos_);
  result_.problem = std::move(problem);
  failed_ = true;
}

void TextSource::recordFailure(std::string_view what) {
  skipBlanksReading();
  // Show the offending word whole, up to the length a message shows.
  std::size_t end = tokenEnd(pos_);
  while (end == end_ && !endOfFile_ && end - pos_ <= kShownTokenLength) {
    const std::size_t scanned = end - pos_;
    if (!readOn()) break;
    end = tokenEnd(pos_ + scanned);
  }
  if (failed_) return;  // reading itself failed on the way

  std::string found;
  if (pos_ >= end_) {
    found = "end of file";
  } else {
    std::string token = printable(piece().substr(pos_, std::min(end - pos_, kShownTokenLength)));
    if (end - pos_ > kShownTokenLength) token += "...";
    found = "'" + token + "'";
  }
  fail("expected " + std::string(what) + ", found " + found);
}

void TextSource::recordReadError(int error) {
  result_.status = ReadResult::Status::OpenFailed;
  result_.systemError = error;
  failed_ = true;
}

}  // namespace vendrel
