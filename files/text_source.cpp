#include "files/text_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>

#include "files/ascii_case.h"

namespace vendrel {

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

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

// The value of a printf form of infinity or NaN, if `token` is one.
std::optional<double> nonFiniteValue(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (equalsIgnoringAsciiCase(token, "inf") || equalsIgnoringAsciiCase(token, "infinity")) {
    return negative ? -kInf : kInf;
  }
  if (equalsIgnoringAsciiCase(token, "nan")) return negative ? -kNaN : kNaN;
  return std::nullopt;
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
  errno = 0;
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in) {
    error = errno != 0 ? errno : ENOENT;
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}
}  // namespace

TextSource::TextSource(const std::string& path) {
  result_.path = path;
  int error = 0;
  if (!loadFile(path, text_, error)) {
    result_.status = ReadResult::Status::OpenFailed;
    result_.systemError = error;
    stream_.setstate(std::ios::failbit);
    return;
  }
  stream_.str(text_);
}

std::size_t TextSource::position() {
  return stream_.eof() ? text_.size() : static_cast<std::size_t>(stream_.tellg());
}

std::size_t TextSource::skipBlanks(std::size_t pos) const {
  while (pos < text_.size() && isBlank(text_[pos])) ++pos;
  return pos;
}

template <typename T>
bool TextSource::extract(T& out, std::string_view what) {
  if (!good()) return false;
  const std::size_t start = position();
  stream_ >> out;
  if (!good()) {
    recordFailure(start, what);
    return false;
  }
  return true;
}

bool TextSource::word(std::string& out, std::string_view what) { return extract(out, what); }
bool TextSource::real(double& out, std::string_view what) { return extract(out, what); }
bool TextSource::integer(std::int32_t& out, std::string_view what) { return extract(out, what); }
bool TextSource::unsignedInteger(std::uint32_t& out, std::string_view what) {
  return extract(out, what);
}

bool TextSource::realOrNonFinite(double& out, std::string_view what) {
  if (!good()) return false;
  const std::size_t pos = skipBlanks(position());
  std::size_t end = pos;
  while (end < text_.size() && !isBlank(text_[end])) ++end;
  if (const auto value = nonFiniteValue(std::string_view(text_).substr(pos, end - pos))) {
    out = *value;
    stream_.seekg(static_cast<std::streamoff>(end));
    return true;
  }
  return real(out, what);
}

bool TextSource::atEnd() {
  if (!good()) return false;
  return skipBlanks(position()) >= text_.size();
}

std::size_t TextSource::nextLine() { return lineAt(skipBlanks(position())); }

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
  std::size_t end = pos;
  while (end < text_.size() && !isBlank(text_[end])) ++end;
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
