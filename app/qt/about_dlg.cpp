/*
 * Builds the frameless about box: a raised panel with the icon down the left of a grid, the
 * version and a line of description across the top, and the build label beside the OK button.
 */
#include "app/qt/about_dlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt/icons.h"

namespace vendrel {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_buildLabel(new QLabel(QStringLiteral("Static"), this)) {
  // No caption bar: a raised panel stands for the modal frame.
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);

  auto* icon = new QLabel(panel);
  icon->setPixmap(QPixmap::fromImage(applicationIconImage(32)));
  auto* version = new QLabel(QStringLiteral("Vendrelapp Version 1.0"), panel);
  version->setObjectName(QStringLiteral("version"));
  version->setTextFormat(Qt::PlainText);
  auto* blurb = new QLabel(tr("Runs networks of moving, signalling nodes."), panel);
  // Created with the dialog as its parent and then moved onto the panel; it shows "Static" until
  // UpdateData is called.
  m_buildLabel->setParent(panel);
  m_buildLabel->setObjectName(QStringLiteral("IDC_BUILD"));
  m_buildLabel->setWordWrap(false);
  auto* ok = new QPushButton(tr("OK"), panel);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout(panel);
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(version, 0, 1, 1, 2);
  grid->addWidget(blurb, 1, 1, 1, 2);
  grid->addWidget(m_buildLabel, 2, 1);
  grid->addWidget(ok, 2, 2, Qt::AlignRight);
  grid->setHorizontalSpacing(14);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
}

// Setting m_strBuild alone changes nothing on screen until this is called.
void CAboutDlg::UpdateData() { m_buildLabel->setText(m_strBuild); }

}  // namespace vendrel
