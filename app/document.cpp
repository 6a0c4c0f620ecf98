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

}  // namespace vendrel
