#pragma once
// A fresh directory per test, removed afterwards, with helpers to write and
// read files in it.

#include <filesystem>
#include <string>
#include <string_view>

namespace vendrel::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Path of `name` inside the directory, as a string.
  std::string file(std::string_view name) const;
  // Writes `contents` to `name` (binary, exactly these bytes); returns its path.
  std::string write(std::string_view name, std::string_view contents) const;

 private:
  std::filesystem::path path_;
};

std::string readWholeFile(const std::string& path);

}  // namespace vendrel::test
