#include "app/qt/child_frame.h"

#include <QCloseEvent>

#include "app/qt/qt_text.h"
#include "app/qt/vendrelapp_view.h"

namespace vendrel {

CChildFrame::CChildFrame(DocTemplate& docTemplate, DocTemplate::OpenDocument& document, CMainFrame& mainFrame)
    : m_template(docTemplate), m_document(document) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto view = std::make_unique<CVendrelappView>(document, mainFrame);
  m_view = view.get();
  setWidget(view.release());  // the window owns its widget
  ShowDescription();
}

void CChildFrame::OnDocumentReverted() {
  m_view->OnDocumentReverted();
  ShowDescription();
}

void CChildFrame::ShowDescription() {
  const QString tip = descriptionTooltip(m_document.doc->Description());
  setToolTip(tip);
  m_view->setToolTip(tip);
}

void CChildFrame::closeEvent(QCloseEvent* e) {
  // The close button, Ctrl+W and the window menu all come here; File >
  // Close has asked already and marked its document as closing.
  if (!m_template.CanCloseFrame(*this)) {
    e->ignore();
    return;
  }
  m_template.OnFrameClosing(*this);
  QMdiSubWindow::closeEvent(e);
}

}  // namespace vendrel
