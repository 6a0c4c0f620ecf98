#pragma once
// Writing a file so that it is replaced in one step: the new contents go to
// a temporary file in the target's folder, which takes the target's name
// only once everything has been written and forced to the disk. A failure
// at any point leaves the previous file as it was.
//
// The temporary file has no name at all where the file system allows it
// (Linux O_TMPFILE): nothing is left behind however the process ends. It is
// given a short name only for the moment of putting it in place over an
// existing file. Elsewhere it has a short name of its own from the start,
// removed on failure and, through files/temporary_names.h, when SIGINT,
// SIGTERM or SIGHUP ends the process.
//
// The target follows the rules of files/output_target.h: a regular file
// (through its links) or a name not yet taken.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "files/output_file.h"
#include "files/output_target.h"
#include "files/temporary_names.h"
#include "files/write_result.h"

namespace vendrel {

class ReplacingFile {
 public:
  struct Options {
    // False makes a named temporary file even where a nameless one could be
    // made, as on file systems without them (for tests).
    bool nameless = true;
    // Called in commit() once the contents are on the disk, before the file
    // is put in place (for tests that end the process there).
    std::function<void()> beforePlacing;
  };

  explicit ReplacingFile(const std::string& target);
  ReplacingFile(const std::string& target, Options options);
  // Removes the temporary file unless commit() put it in place.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool opened() const { return file_ != nullptr && file_->opened(); }
  std::ostream& stream() { return file_->stream(); }

  // Finishes the file and puts it in place of the target.
  WriteResult commit();

  // The failure to create the temporary file, if any.
  const WriteResult& openResult() const { return openResult_; }

 private:
  WriteResult failure(int error) const;
  int openNameless();
  int openNamed();
  int place();
  int linkInPlace(const std::string& name);

  OutputTarget target_;
  Options options_;
  std::optional<TemporaryName> temporary_;  // the named temporary file, while there is one
  std::unique_ptr<OutputFile> file_;
  WriteResult openResult_;
  bool committed_ = false;
};

// Writes `bytes` as the whole new contents of `path` through a ReplacingFile.
WriteResult replaceFileWith(const std::string& path, std::string_view bytes);

}  // namespace vendrel
