#pragma once
// A document window inside the main frame: holds one view of a document.

#include <QMdiSubWindow>

#include "app/command_table.h"
#include "app/qt/doc_template.h"

namespace vendrel {

class CMainFrame;
class CVendrelappView;

class CChildFrame final : public QMdiSubWindow, public CommandTarget {
  Q_OBJECT

 public:
  CChildFrame(DocTemplate& docTemplate, DocTemplate::OpenDocument& document, CMainFrame& mainFrame);

  CVendrelappView* view() const { return m_view; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  DocTemplate& m_template;
  CVendrelappView* m_view = nullptr;  // owned as the window's widget
};

}  // namespace vendrel
