#pragma once
// A file of this process's own in the temporary directory, rewritten for
// every input: the readers take paths, not bytes.

#include <string>
#include <string_view>

namespace vendrel::fuzz {

class ScratchFile {
 public:
  // `suffix` is the name's ending, e.g. ".dmp".
  explicit ScratchFile(std::string_view suffix);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Replaces the contents; aborts if the file cannot be written, since no
  // input could then be tested.
  const std::string& write(std::string_view contents);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vendrel::fuzz
