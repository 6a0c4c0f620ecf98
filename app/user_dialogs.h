#pragma once
// Everything the shell asks the user through a modal dialog of the system:
// file names, questions and messages. The desktop program answers with real
// dialogs; tests answer from a script, so nothing ever waits for a person.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The answers to "Save changes to ...?" when a modified network is closing.
enum class SaveAnswer { Save, Discard, Cancel };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // The chosen path, or nothing when the user cancels. A name chosen without
  // an extension gets the request's default one, whatever dialog chose it:
  // a dump saved as "net" would otherwise be a file that no Open accepts.
  std::optional<std::string> askForFile(const FileRequest& request);
  // A message with an OK button.
  virtual void showMessage(const std::string& text) = 0;
  // A question with Yes and No buttons; true for Yes.
  virtual bool askYesNo(const std::string& question) = 0;
  // A question with Save, Discard and Cancel buttons, asked before a
  // modified network closes.
  virtual SaveAnswer askSaveChanges(const std::string& question) = 0;
  // A whole number from `lowest` to `highest`, proposing `initial`; nothing
  // when the user cancels.
  virtual std::optional<std::int64_t> askNumber(const std::string& title, const std::string& label,
                                                std::int64_t lowest, std::int64_t highest,
                                                std::int64_t initial) = 0;

 protected:
  // The dialog itself: the path as chosen.
  virtual std::optional<std::string> chooseFile(const FileRequest& request) = 0;
};

// `path` with "." and `extension` added when its file name has no extension
// (no dot, or a dot only at its start); a name ending in a dot takes the
// extension after that dot. Unchanged when `extension` is empty.
std::string withDefaultExtension(const std::string& path, std::string_view extension);

}  // namespace vendrel
