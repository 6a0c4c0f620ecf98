#include "app/qt/child_frame.h"

#include <QCloseEvent>

#include "app/qt/vendrelapp_view.h"

namespace vendrel {

CChildFrame::CChildFrame(DocTemplate& docTemplate, DocTemplate::OpenDocument& document, CMainFrame& mainFrame)
    : m_template(docTemplate) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto view = std::make_unique<CVendrelappView>(document, mainFrame);
  m_view = view.get();
  setWidget(view.release());  // the window owns its widget
}

void CChildFrame::closeEvent(QCloseEvent* e) {
  m_template.OnFrameClosing(*this);
  QMdiSubWindow::closeEvent(e);
}

}  // namespace vendrel
