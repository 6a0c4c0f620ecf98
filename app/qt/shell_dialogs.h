#pragma once
// The modal dialogs of the desktop program, behind one interface: file names
// and messages (UserDialogs), running the program's own dialogs, and
// choosing a printer. QtShellDialogs shows real ones; tests script them.

#include <QString>

#include "app/user_dialogs.h"

class QDialog;
class QPrinter;
class QWidget;

namespace vendrel {

class ShellDialogs : public UserDialogs {
 public:
  // Runs `dialog` modally and returns its result (QDialog::Accepted or
  // QDialog::Rejected).
  virtual int runModal(QDialog& dialog) = 0;
  // Lets the user choose a printer and its settings; false on cancel.
  virtual bool setUpPrinter(QPrinter& printer, QWidget* parent) = 0;
};

// The filters as a Qt file dialog takes them. Qt reads the patterns from the
// parentheses of each name; they are rebuilt from the filter's own pattern,
// so that "All Files (*.*)" also shows files without a dot in their names.
QString qtNameFilters(const std::vector<FileFilter>& filters);

class QtShellDialogs final : public ShellDialogs {
 public:
  void showMessage(const std::string& text) override;
  bool askYesNo(const std::string& question) override;
  SaveAnswer askSaveChanges(const std::string& question) override;
  std::optional<std::int64_t> askNumber(const std::string& title, const std::string& label, std::int64_t lowest,
                                        std::int64_t highest, std::int64_t initial) override;
  int runModal(QDialog& dialog) override;
  bool setUpPrinter(QPrinter& printer, QWidget* parent) override;

 protected:
  std::optional<std::string> chooseFile(const FileRequest& request) override;
};

}  // namespace vendrel
