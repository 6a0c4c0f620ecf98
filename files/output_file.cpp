/*
 * Wraps a descriptor in an ostream whose streambuf gathers output in a 64 KiB buffer and hands it
 * to writeAll(), which retries short and interrupted writes. The first failure, from opening or
 * writing, stays in error_ and sets badbit, after which every write is refused. close() and
 * flushToDisk() flush the stream before closing or syncing, and result() reports the kept error.
 */
#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/output_target.h"
#include "files/read_result.h"

namespace vendrel {

namespace {
constexpr std::size_t kBufferBytes = 64 * 1024;
}  // namespace

OutputFile::Buffer::Buffer(OutputFile& owner) : owner_(owner), space_(kBufferBytes) {
  setp(space_.data(), space_.data() + space_.size());
}

// Runs when the buffer is full: its contents are written out, then the pending character goes into
// the emptied buffer.
OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize OutputFile::Buffer::xsputn(const char* data, std::streamsize size) {
  // Smaller blocks are copied into the buffer, which calls overflow() as it fills.
  if (size < static_cast<std::streamsize>(space_.size())) return std::streambuf::xsputn(data, size);
  if (sync() != 0) return 0;
  return owner_.writeAll(data, static_cast<std::size_t>(size)) ? size : 0;
}

int OutputFile::Buffer::sync() {
  const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
  const bool ok = owner_.writeAll(pbase(), pending);
  // The buffer is reset even on failure, so unwritten data is dropped rather than retried.
  setp(space_.data(), space_.data() + space_.size());
  return ok ? 0 : -1;
}

// Delegating first builds the buffer and stream, so fail() can set badbit before any descriptor
// exists.
OutputFile::OutputFile(const std::string& path) : OutputFile(-1, path) {
  const OutputTarget target = outputTarget(path);
  if (!target.allowed()) {
    fail(target.refusal);
    return;
  }
  // Opened without emptying it and without waiting (a pipe put there since
  // the check must not block), then looked at again before it is emptied.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    fail(errno);
    return;
  }
  struct stat st {};
  int refusal = 0;
  if (::fstat(fd_, &st) != 0) {
    refusal = errno;
  } else if (!S_ISREG(st.st_mode)) {
    refusal = kNotARegularFile;
  } else if (::ftruncate(fd_, 0) != 0 || ::fcntl(fd_, F_SETFL, 0) != 0) {
    refusal = errno;
  }
  if (refusal != 0) {
    ::close(fd_);
    fd_ = -1;
    fail(refusal);
  }
}

OutputFile::OutputFile(int fd, std::string path)
    : fd_(fd), path_(std::move(path)), buffer_(*this), stream_(&buffer_) {}

OutputFile::~OutputFile() { close(); }

bool OutputFile::writeAll(const char* data, std::size_t size) {
  if (error_ != 0) return false;
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as an EIO failure, since looping on it would never end.
    if (n <= 0) {
      fail(n < 0 ? errno : EIO);
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void OutputFile::fail(int error) {
  // Only the first reason is kept; a zero error still marks a failure, as EIO.
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  stream_.setstate(std::ios::badbit);
}

WriteResult OutputFile::close(bool syncToDisk) {
  if (fd_ >= 0) {
    if (syncToDisk) {
      flushToDisk();
    } else {
      stream_.flush();
    }
    if (::close(fd_) != 0 && errno != EINTR) fail(errno);
    fd_ = -1;
  }
  return result();
}

WriteResult OutputFile::flushToDisk() {
  if (fd_ >= 0) {
    stream_.flush();
    // Syncing is skipped once a write has failed, keeping the first reason.
    if (error_ == 0 && ::fsync(fd_) != 0) fail(errno);
  }
  return result();
}

WriteResult OutputFile::result() const {
  WriteResult r;
  r.path = path_;
  r.ok = error_ == 0;
  r.systemError = error_;
  return r;
}

}  // namespace vendrel
