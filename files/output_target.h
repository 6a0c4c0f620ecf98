#pragma once
// Where an output file may go. A save, a picture or an animation creates or
// replaces a regular file: the name must be a regular file, a symbolic link
// that leads to one or to a name not yet taken (the file it names is
// written, the link stays a link), or a name not yet taken in a folder that
// exists. Devices, pipes, sockets and folders are refused, and so is a file
// with no write permission at all, which its owner has marked as not to be
// changed (permission bits do not stop root, so they are read, not tried).
//
// The checks read the file system only; they create nothing, so they can be
// made before a long run and again when the file is written.

#include <cstdint>
#include <string>

namespace vendrel {

// Reasons beyond errno's for refusing an output (kNotARegularFile, for a
// device, pipe or socket, is in files/read_result.h).
inline constexpr int kReadOnlyFile = -2;

struct OutputTarget {
  std::string path;          // the file to write: the name given, or where its links lead
  bool exists = false;       // a regular file is there now
  std::uint32_t mode = 0;    // its permission bits, when it exists
  int refusal = 0;           // 0 when it may be written, else an errno-style reason

  bool allowed() const { return refusal == 0; }
};

OutputTarget outputTarget(const std::string& name);

// The folder a file named `path` is in ("." for a bare name).
std::string folderOf(const std::string& path);

// Whether two names lead to the same file: the same file when both exist,
// else the same absolute path once links are followed.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace vendrel
