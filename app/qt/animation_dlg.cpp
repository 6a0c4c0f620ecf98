/*
 * Builds the Animation Settings dialog and moves its three values between the public members and
 * the controls. The constructor fills the controls from the members. accept copies them back only
 * when the iterations field holds a whole number from 1 to the document's largest frame interval.
 * The tick box enables or disables the other controls.
 */
#include "app/qt/animation_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/command_ids.h"
#include "app/document.h"
#include "app/int_field.h"
#include "app/qt/qt_text.h"
#include "app/qt/shell_dialogs.h"
#include "app/vendrelapp_doc.h"

namespace vendrel {

namespace {

// Returns the same pointer, so widgets can be created and named within the member initialiser
// list.
template <class Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

CAnimationDlg::CAnimationDlg(ShellDialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      m_dialogs(dialogs),
      m_fileEdit(named(new QLineEdit(this), "IDC_ANIM_FILE")),
      m_browseButton(named(new QPushButton(tr("Browse..."), this), "IDC_BROWSE")),
      m_produceCheck(named(new QCheckBox(tr("Produce animation file"), this), "IDC_PRODUCE_ANIM")),
      m_iterationsEdit(named(new QLineEdit(this), "IDC_ITERATIONS")) {
  setWindowTitle(tr("Animation Settings"));
  // Typing is limited to digits; whatever else reaches the field is refused on OK.
  m_iterationsEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")),
                                                                 m_iterationsEdit));
  // About twelve digits wide.
  m_iterationsEdit->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);

  auto* iterationsRow = new QHBoxLayout;
  iterationsRow->addWidget(m_iterationsEdit);
  iterationsRow->addWidget(new QLabel(tr("Iterations per frame output"), this));
  iterationsRow->addStretch();

  auto* fileGroup = new QGroupBox(this);
  auto* fileLayout = new QGridLayout(fileGroup);
  fileLayout->addWidget(new QLabel(tr("Animation file"), fileGroup), 0, 0, 1, 2);
  fileLayout->addWidget(m_fileEdit, 1, 0);
  fileLayout->addWidget(m_browseButton, 1, 1);
  m_fileEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 32);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CAnimationDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAnimationDlg::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_produceCheck);
  layout->addLayout(iterationsRow);
  layout->addWidget(fileGroup);
  layout->addWidget(buttons);

  // Tabbing starts at OK, then goes to Cancel, the file field, Browse, the tick box and the
  // iterations field.
  setTabOrder(buttons->button(QDialogButtonBox::Ok), buttons->button(QDialogButtonBox::Cancel));
  setTabOrder(buttons->button(QDialogButtonBox::Cancel), m_fileEdit);
  setTabOrder(m_fileEdit, m_browseButton);
  setTabOrder(m_browseButton, m_produceCheck);
  setTabOrder(m_produceCheck, m_iterationsEdit);

  // clicked fires only on user action, not on setChecked, which is why the constructor calls
  // UpdateControls itself.
  connect(m_produceCheck, &QCheckBox::clicked, this, &CAnimationDlg::UpdateControls);
  connect(m_browseButton, &QPushButton::clicked, this, &CAnimationDlg::OnBrowse);

  // Fills the controls first, so that UpdateControls sees the member's tick state.
  UpdateData(false);
  UpdateControls();
}

bool CAnimationDlg::UpdateData(bool saveAndValidate) {
  if (!saveAndValidate) {
    m_fileEdit->setText(toQString(m_strAnimFile));
    m_produceCheck->setChecked(m_bProduceAnim);
    m_iterationsEdit->setText(QString::number(m_nIterationsPerFrame));
    return true;
  }
  // The iterations field is checked whether or not the box is ticked.
  const IntFieldResult iterations =
      readIntField(m_iterationsEdit->text().toStdString(), 1, CVendrelappDoc::kMaxFrameInterval);
  if (!iterations.ok) {
    m_dialogs.showMessage(iterations.message);
    m_iterationsEdit->setFocus();
    m_iterationsEdit->selectAll();
    return false;
  }
  // The members change only after validation passes, so a refused OK leaves all of them as they
  // were.
  m_strAnimFile = m_fileEdit->text().toStdString();
  m_bProduceAnim = m_produceCheck->isChecked();
  m_nIterationsPerFrame = iterations.value;
  return true;
}

void CAnimationDlg::UpdateControls() {
  // Any state other than unchecked counts as ticked.
  const bool on = m_produceCheck->checkState() != Qt::Unchecked;
  m_fileEdit->setEnabled(on);
  m_iterationsEdit->setEnabled(on);
  m_browseButton->setEnabled(on);
}

void CAnimationDlg::OnBrowse() {
  FileRequest request;
  request.mode = FileRequest::Mode::OpenOrNew;
  request.defaultExtension = "anm";
  request.filters = {{"Vendrel animation file (*.anm)", "*.anm"}};
  // The field changes only when a file was chosen, and it takes the full path.
  if (const auto path = m_dialogs.askForFile(request)) m_fileEdit->setText(toQString(fullPath(*path)));
}

void CAnimationDlg::accept() {
  // The dialog closes only when the fields are valid; otherwise it stays open with the focus on
  // the refused field.
  if (UpdateData(true)) QDialog::accept();
}

}  // namespace vendrel
