#pragma once
// The about box: the program's name and version, and its build.

#include <QDialog>
#include <QString>

class QLabel;

namespace vendrel {

class CAboutDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent);

  QString m_strBuild;

  // Moves m_strBuild into its label.
  void UpdateData();

 private:
  QLabel* m_buildLabel;
};

}  // namespace vendrel
