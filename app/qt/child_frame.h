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

  // The document's network has been read again from its file: the view
  // keeps its zoom and centre and shows the new network, and the window
  // says what the file says of it.
  void OnDocumentReverted();
  // The words of the network's script, as the window's tooltip.
  void ShowDescription();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  DocTemplate& m_template;
  DocTemplate::OpenDocument& m_document;
  CVendrelappView* m_view = nullptr;  // owned as the window's widget
};

}  // namespace vendrel
