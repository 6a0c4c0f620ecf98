/*
 * Keeps the recent files newest first, without repeats and within the capacity, and builds the
 * menu text for an entry.
 */
#include "app/recent_file_list.h"

#include <algorithm>
#include <filesystem>

namespace vendrel {

void RecentFileList::add(const std::string& path) {
  if (path.empty() || capacity_ == 0) return;
  // Any older entry for the path goes first, so re-adding a path moves it to the front instead of
  // repeating it.
  std::erase(entries_, path);
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > capacity_) entries_.resize(capacity_);
}

void RecentFileList::remove(std::size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void RecentFileList::assign(const std::vector<std::string>& paths) {
  entries_.clear();
  for (const std::string& p : paths) {
    // Checked before each entry, so a capacity of 0 keeps none.
    if (entries_.size() == capacity_) break;
    if (!p.empty() && std::ranges::find(entries_, p) == entries_.end()) entries_.push_back(p);
  }
}

namespace {

constexpr std::size_t kLongPath = 48;

// Only paths over 48 characters are cut down: "/a/long/way/down/proj/net.txt" padded past the
// limit becomes "/.../proj/net.txt".
std::string shortened(const std::string& path) {
  if (path.size() <= kLongPath) return path;
  const std::filesystem::path p(path);
  const std::string tail = (p.parent_path().filename() / p.filename()).string();
  const std::string root = p.root_path().string();
  return root + ".../" + tail;
}

std::string escapeMnemonics(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Doubling "&" makes "R&D" show as itself instead of underlining the D.
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

}  // namespace

std::string recentFileMenuText(std::size_t index, const std::string& path) {
  // Entry 0 gets "&1", so the key 1 picks it.
  return "&" + std::to_string(index + 1) + " " + escapeMnemonics(shortened(path));
}

}  // namespace vendrel
