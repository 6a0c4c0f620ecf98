#pragma once
// Animation Settings: whether the document writes an animation file, which
// file, and how many iterations apart its frames are. Always opens with the
// defaults: no file, not ticked, 3000.

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vendrel {

class ShellDialogs;

class CAnimationDlg final : public QDialog {
  Q_OBJECT

 public:
  CAnimationDlg(ShellDialogs& dialogs, QWidget* parent);

  std::string m_strAnimFile;
  bool m_bProduceAnim = false;
  std::int32_t m_nIterationsPerFrame = 3000;

  // Moves the members into the controls (false) or the controls into the
  // members (true). Taking them in validates the iterations field and, when
  // it is refused, tells the user, puts the focus on it and returns false.
  bool UpdateData(bool saveAndValidate);
  // The file field, the iterations field and Browse are usable only while
  // the box is ticked.
  void UpdateControls();
  void OnBrowse();

  // OK: only when the fields are valid.
  void accept() override;

 private:
  ShellDialogs& m_dialogs;
  QLineEdit* m_fileEdit;
  QPushButton* m_browseButton;
  QCheckBox* m_produceCheck;
  QLineEdit* m_iterationsEdit;
};

}  // namespace vendrel
