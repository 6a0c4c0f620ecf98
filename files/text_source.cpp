#include "files/text_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "files/ascii_case.h"
#include "files/number_extraction.h"

namespace vendrel {

namespace {
constexpr std::size_t kShownTokenLength = 40;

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

// Appends everything left to read from `fd`, in large blocks; the size the
// file had when opened is only a first guess, as it may still be growing.
bool readAll(int fd, std::size_t sizeHint, std::string& text, int& error) {
  constexpr std::size_t kBlock = 1 << 20;
  text.resize(sizeHint + 1);  // one byte more, to see the end without a second allocation
  std::size_t filled = 0;
  for (;;) {
    if (filled == text.size()) text.resize(text.size() + std::max(kBlock, text.size() / 2));
    const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno != 0 ? errno : EIO;
      return false;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  text.resize(filled);
  return true;
}

// Reads the whole file; sets errno-style error on failure. Only regular
// files are read: opening a pipe would wait for a writer that may never come,
// and a device such as /dev/zero never ends.
bool loadFile(const std::string& path, std::string& text, int& error) {
  std::error_code ec;
  const auto type = std::filesystem::status(path, ec).type();
  if (type == std::filesystem::file_type::directory) {
    error = EISDIR;
    return false;
  }
  if (!ec && type != std::filesystem::file_type::regular) {
    error = kNotARegularFile;
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno != 0 ? errno : ENOENT;
    return false;
  }
  struct stat st {};
  const std::size_t sizeHint = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  const bool read = readAll(fd, sizeHint, text, error);
  ::close(fd);
  return read;
}
}  // namespace

TextSource::TextSource(const std::string& path) {
  result_.path = path;
  int error = 0;
  if (!loadFile(path, text_, error)) {
    text_.clear();
    result_.status = ReadResult::Status::OpenFailed;
    result_.systemError = error;
    failed_ = true;
  }
}

std::size_t TextSource::skipBlanks(std::size_t pos) const {
  while (pos < text_.size() && isStreamBlank(text_[pos])) ++pos;
  return pos;
}

std::size_t TextSource::tokenEnd(std::size_t pos) const {
  while (pos < text_.size() && !isStreamBlank(text_[pos])) ++pos;
  return pos;
}

template <typename T, typename Extract>
bool TextSource::extract(T& out, std::string_view what, Extract extractor) {
  if (failed_) return false;
  const auto taken = extractor(std::string_view(text_), pos_);
  if (taken.stored) out = taken.value;
  if (!taken.ok) {
    recordFailure(pos_, what);
    failed_ = true;
    return false;
  }
  pos_ = taken.end;
  return true;
}

bool TextSource::word(std::string& out, std::string_view what) {
  std::string_view view;
  if (!word(view, what)) return false;
  out.assign(view);
  return true;
}

bool TextSource::word(std::string_view& out, std::string_view what) {
  if (failed_) return false;
  const std::size_t start = skipBlanks(pos_);
  if (start == text_.size()) {
    recordFailure(pos_, what);
    failed_ = true;
    return false;
  }
  const std::size_t end = tokenEnd(start);
  out = std::string_view(text_).substr(start, end - start);
  pos_ = end;
  return true;
}

bool TextSource::real(double& out, std::string_view what) { return extract(out, what, extractDouble); }
bool TextSource::integer(std::int32_t& out, std::string_view what) { return extract(out, what, extractInt32); }
bool TextSource::unsignedInteger(std::uint32_t& out, std::string_view what) {
  return extract(out, what, extractUint32);
}

bool TextSource::atEnd() {
  if (!good()) return false;
  return skipBlanks(pos_) >= text_.size();
}

std::size_t TextSource::nextLine() { return lineAt(skipBlanks(pos_)); }

std::size_t TextSource::lineAt(std::size_t pos) {
  pos = std::min(pos, text_.size());
  if (pos < countedTo_) {
    countedTo_ = 0;
    countedLine_ = 1;
  }
  countedLine_ += static_cast<std::size_t>(
      std::count(text_.begin() + static_cast<std::ptrdiff_t>(countedTo_),
                 text_.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
  countedTo_ = pos;
  return countedLine_;
}

void TextSource::recordFailure(std::size_t start, std::string_view what) {
  const std::size_t pos = skipBlanks(start);
  const std::size_t end = tokenEnd(pos);
  const std::size_t line = lineAt(pos);

  std::string found;
  if (pos >= text_.size()) {
    found = "end of file";
  } else {
    std::string token =
        printable(std::string_view(text_).substr(pos, std::min(end - pos, kShownTokenLength)));
    if (end - pos > kShownTokenLength) token += "...";
    found = "'" + token + "'";
  }
  result_.status = ReadResult::Status::Partial;
  result_.line = line;
  result_.problem = "expected " + std::string(what) + ", found " + found;
}

}  // namespace vendrel
