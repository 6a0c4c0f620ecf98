/*
 * Shows the program's modal dialogs with Qt, each parented to whichever application window is
 * active. chooseFile turns a FileRequest into a QFileDialog, passing the program's filters through
 * qtNameFilters, and the message and question boxes take their title from the string table's
 * IDS_APP_TITLE. Each asking method blocks until the user answers, and gives back an empty
 * optional, false or Cancel when the user backs out.
 */
#include "app/qt/shell_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <limits>

#include "app/command_ids.h"
#include "app/qt/qt_text.h"
#include "app/string_table.h"

namespace vendrel {

namespace {

QString qstr(const std::string& s) { return toQString(s); }

// QApplication::activeWindow is null when no window of the application has focus, and the dialog
// then opens with no parent.
QWidget* dialogParent() { return QApplication::activeWindow(); }

}  // namespace

QString qtNameFilters(const std::vector<FileFilter>& filters) {
  QStringList list;
  for (const FileFilter& f : filters) {
    QString name = qstr(f.name);
    // "Vendrel input file (*.inp)" with pattern "*.inp" is cut to "Vendrel input file " and
    // becomes "Vendrel input file (*.inp)". A name that starts with '(' (open is 0) is kept whole.
    if (const qsizetype open = name.lastIndexOf(QLatin1Char('(')); open > 0) name.truncate(open);
    list << name.trimmed() + QStringLiteral(" (") + qstr(f.pattern) + QLatin1Char(')');
  }
  // Qt separates several filters in one string with ";;".
  return list.join(QStringLiteral(";;"));
}

std::optional<std::string> QtShellDialogs::chooseFile(const FileRequest& request) {
  QFileDialog dialog(dialogParent(), qstr(request.title));
  dialog.setNameFilter(qtNameFilters(request.filters));
  // Qt adds this suffix to a name typed without one.
  dialog.setDefaultSuffix(qstr(request.defaultExtension));
  if (!request.initialPath.empty()) dialog.selectFile(qstr(request.initialPath));
  // Open accepts only an existing file, OpenOrNew takes any name from an open dialog, and Save
  // takes any name from a save dialog.
  switch (request.mode) {
    case FileRequest::Mode::Open:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
    case FileRequest::Mode::OpenOrNew:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::AnyFile);
      break;
    case FileRequest::Mode::Save:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      break;
  }
  // A cancelled dialog gives no name, and of several selected files only the first is used.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

void QtShellDialogs::showMessage(const std::string& text) {
  QMessageBox::warning(dialogParent(), toQString(loadString(IDS_APP_TITLE)), qstr(text));
}

bool QtShellDialogs::askYesNo(const std::string& question) {
  return QMessageBox::question(dialogParent(), toQString(loadString(IDS_APP_TITLE)), qstr(question),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

SaveAnswer QtShellDialogs::askSaveChanges(const std::string& question) {
  // Save is the default, as a press of Enter keeps the edits.
  switch (QMessageBox::question(dialogParent(), toQString(loadString(IDS_APP_TITLE)), qstr(question),
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
      return SaveAnswer::Save;
    case QMessageBox::Discard:
      return SaveAnswer::Discard;
    default:
      return SaveAnswer::Cancel;  // Cancel, Escape or the box's close button
  }
}

std::optional<std::int64_t> QtShellDialogs::askNumber(const std::string& title, const std::string& label,
                                                     std::int64_t lowest, std::int64_t highest, std::int64_t initial) {
  // Qt's number dialog takes an int; the program asks for nothing larger.
  const auto clampToInt = [](std::int64_t v) {
    // A value past int's range is held at its edge: 5000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  bool ok = false;
  const int value = QInputDialog::getInt(dialogParent(), qstr(title), qstr(label), clampToInt(initial),
                                         clampToInt(lowest), clampToInt(highest), 1, &ok);
  // Qt sets ok to false when the user cancels.
  if (!ok) return std::nullopt;
  return value;
}

int QtShellDialogs::runModal(QDialog& dialog) { return dialog.exec(); }

bool QtShellDialogs::setUpPrinter(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace vendrel
