#pragma once
// The most recently opened or saved files, newest first, without repeats.

#include <cstddef>
#include <string>
#include <vector>

namespace vendrel {

class RecentFileList {
 public:
  explicit RecentFileList(std::size_t capacity) : capacity_(capacity) {}

  // Puts `path` first; an older entry for it goes, and so does the oldest
  // entry when the list is full. Empty paths are ignored.
  void add(const std::string& path);
  void remove(std::size_t index);
  // Replaces the entries (as stored settings hold them), dropping empty ones,
  // repeats and any beyond the capacity.
  void assign(const std::vector<std::string>& paths);

  const std::vector<std::string>& entries() const { return entries_; }
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t capacity_;
  std::vector<std::string> entries_;
};

// The menu text for entry `index` (0-based): its number as mnemonic and the
// path, with "&" doubled so that it shows as itself; long paths keep their
// last folder and the file name.
std::string recentFileMenuText(std::size_t index, const std::string& path);

}  // namespace vendrel
