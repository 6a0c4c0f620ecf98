#pragma once
// The shell-facing part of a document: its title, the path of its file and
// the modified flag. Knows nothing of networks or threads.

#include <string>

namespace vendrel {

class Document {
 public:
  virtual ~Document() = default;

  const std::string& GetTitle() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  const std::string& GetPathName() const { return path_; }
  // Takes the path and, as title, its last component.
  void SetPathName(const std::string& path);

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // Resets the document for File > New: no path, not modified. The title is
  // the shell's to give.
  virtual bool OnNewDocument();

 private:
  std::string title_;
  std::string path_;
  bool modified_ = false;
};

// `path` made absolute, with ".", ".." and symbolic links resolved as far as
// it exists, so that two names of one file compare equal.
std::string fullPath(const std::string& path);

}  // namespace vendrel
