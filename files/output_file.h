#pragma once
// A text output stream on a file of our own, which remembers the system's
// reason for the first failed write and can force its contents to the disk.
//
// Output is buffered and reaches the file only when the buffer fills or the
// stream is flushed, so callers decide how often a flush happens.

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "files/write_result.h"

namespace vendrel {

class OutputFile {
 public:
  // Creates `path`, or empties it, following the rules of files/output_target.h:
  // only a regular file (or a name not yet taken) is written.
  explicit OutputFile(const std::string& path);
  // Takes ownership of an open descriptor that writes to `path`.
  OutputFile(int fd, std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  std::ostream& stream() { return stream_; }

  // Flushes, forces the data to the disk and closes the file. The result
  // says whether everything written since opening reached it.
  WriteResult close(bool syncToDisk = false);
  // Flushes and forces the data to the disk, keeping the file open.
  WriteResult flushToDisk();
  int descriptor() const { return fd_; }

  // What went wrong so far, if anything (opening included).
  WriteResult result() const;

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(OutputFile& owner);

   protected:
    int_type overflow(int_type c) override;
    // Blocks at least as large as the buffer go straight to the file.
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

   private:
    OutputFile& owner_;
    std::vector<char> space_;
  };

  bool writeAll(const char* data, std::size_t size);
  void fail(int error);

  int fd_ = -1;
  int error_ = 0;
  std::string path_;
  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace vendrel
