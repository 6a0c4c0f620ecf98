#include "files/text_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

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

// Reads the whole file; sets errno-style error on failure.
bool loadFile(const std::string& path, std::string& text, int& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = EISDIR;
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

template <typename T>
bool TextSource::extract(T& out, std::string_view what) {
  if (!good()) return false;
  const std::size_t start = stream_.eof() ? text_.size() : static_cast<std::size_t>(stream_.tellg());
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

bool TextSource::atEnd() {
  if (!good()) return false;
  if (stream_.eof()) return true;
  std::size_t pos = static_cast<std::size_t>(stream_.tellg());
  while (pos < text_.size() && isBlank(text_[pos])) ++pos;
  return pos >= text_.size();
}

void TextSource::recordFailure(std::size_t start, std::string_view what) {
  std::size_t pos = start;
  while (pos < text_.size() && isBlank(text_[pos])) ++pos;
  std::size_t end = pos;
  while (end < text_.size() && !isBlank(text_[end])) ++end;
  std::size_t line = 1;
  for (std::size_t i = 0; i < pos && i < text_.size(); ++i) line += text_[i] == '\n' ? 1 : 0;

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
