#pragma once
// Everything the shell asks the user through a modal dialog of the system:
// file names and messages. The desktop program answers with real dialogs;
// tests answer from a script, so nothing ever waits for a person.

#include <optional>
#include <string>
#include <vector>

namespace vendrel {

struct FileFilter {
  std::string name;     // "Vendrel input file (*.inp)"
  std::string pattern;  // "*.inp"
};

struct FileRequest {
  enum class Mode {
    Open,         // an existing file
    OpenOrNew,    // an existing file or the name of one to be made
    Save,         // a file to write; the dialog confirms replacing one
  };
  Mode mode = Mode::Open;
  std::string title;             // empty: the dialog's usual title
  std::string defaultExtension;  // added to a name typed without one ("inp")
  std::string initialPath;       // proposed file name or path
  std::vector<FileFilter> filters;
};

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // The chosen path, or nothing when the user cancels.
  virtual std::optional<std::string> askForFile(const FileRequest& request) = 0;
  // A message with an OK button.
  virtual void showMessage(const std::string& text) = 0;
};

}  // namespace vendrel
