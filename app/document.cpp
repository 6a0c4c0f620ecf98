/*
 * Document path bookkeeping, and a path normaliser that falls back one step at a time when the
 * filesystem reports an error.
 */
#include "app/document.h"

#include <filesystem>

namespace vendrel {

void Document::SetPathName(const std::string& path) {
  path_ = path;
  title_ = std::filesystem::path(path).filename().string();
}

bool Document::OnNewDocument() {
  path_.clear();
  modified_ = false;
  return true;
}

std::string fullPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  // A failure after absolute still returns the absolute form, not the original relative text.
  return (error ? absolute : resolved).string();
}

}  // namespace vendrel
