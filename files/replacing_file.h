#pragma once
// Writing a file so that it is replaced in one step: the new contents go to
// a temporary file beside the target, which is renamed over the target only
// once everything has been written and forced to the disk. A failure at any
// point leaves the previous file as it was.

#include <memory>
#include <ostream>
#include <string>

#include "files/output_file.h"
#include "files/write_result.h"

namespace vendrel {

class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& target);
  // Removes the temporary file unless commit() renamed it.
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

  std::string target_;
  std::string temporary_;
  std::unique_ptr<OutputFile> file_;
  WriteResult openResult_;
  bool committed_ = false;
};

}  // namespace vendrel
