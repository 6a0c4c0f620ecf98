#pragma once
// The view of a document: draws its network through an off-screen buffer,
// copying the nodes that can show inside the document's pause bracket and
// painting them after it; zooms; re-centres on a
// click; shows the world position under the mouse; prints.

#include <QWidget>
#include <vector>

#include "app/command_table.h"
#include "app/qt/doc_template.h"
#include "app/repaint_pacer.h"
#include "display/node_look.h"
#include "display/view_state.h"

class QPainter;
class QPrinter;

namespace vendrel {

class CMainFrame;

class CVendrelappView final : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  CVendrelappView(DocTemplate::OpenDocument& document, CMainFrame& mainFrame);

  // Null once the document has closed.
  CVendrelappDoc* GetDocument() const { return m_document != nullptr ? m_document->doc.get() : nullptr; }
  DocumentCommands* documentCommands() const { return m_document != nullptr ? m_document->commands.get() : nullptr; }
  // Forgets the document, which is about to go.
  void Detach() { m_document = nullptr; }

  ViewState& state() { return m_state; }
  const ViewState& state() const { return m_state; }

  // The refresh tick's request: repaint the whole client area, no erase,
  // unless the last paint took so long that the view still rests
  // (RepaintPacer). Every other change of the picture repaints at once.
  void OnUpdate();
  // Paints the picture of a client area of `client` pixels onto `painter`:
  // white, then the nodes that can show, copied inside the pause bracket.
  void OnDraw(QPainter& painter, QSize client);

  void OnViewZoomIn();
  void OnViewZoomOut();
  void OnViewShowSignals() { m_state.ToggleSignals(); }
  void OnViewShowSignalValues() { m_state.ToggleSignalValues(); }
  void OnUpdateViewShowSignals(CommandUI& ui) const;
  void OnUpdateViewShowSignalValues(CommandUI& ui) const;
  void OnToolsAnimation();
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();
  // Prints one page; false (and a message) when the printer cannot be used.
  bool PrintOn(QPrinter& printer);

  QSize sizeHint() const override { return {480, 360}; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  DocTemplate::OpenDocument* m_document;
  CMainFrame& m_frame;
  ViewState m_state;
  std::vector<NodeLook> m_looks;  // the last picture's nodes; kept for its memory
  RepaintPacer m_pacer;
};

}  // namespace vendrel
