#pragma once
// The view of a document: shows pictures of its network, which a painter
// thread of the view's own makes (copying what can show at the network's
// turn, then painting while the simulation runs on), so that the interface
// never waits for them; zooms (by command, by the wheel around the pointer,
// or to show the whole network); re-centres on a click; moves the picture
// with a drag or the arrow keys; shows the world position under the mouse;
// prints.
//
// The newest finished picture is shown. Until the picture of a new zoom or
// centre is ready, the one before is shown scaled and moved to match, so
// every change shows at once.

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/command_table.h"
#include "app/qt/doc_template.h"
#include "app/repaint_pacer.h"
#include "display/pointer_gesture.h"
#include "display/qt/picture_worker.h"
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
  // Forgets the document, which is about to go; returns once the painter
  // no longer reads its network.
  void Detach();
  // The document's network has been replaced by a new reading of its file:
  // a picture of it, with the zoom and centre kept.
  void OnDocumentReverted();

  ViewState& state() { return m_state; }
  const ViewState& state() const { return m_state; }

  // The refresh tick's request: a new picture of the running network,
  // unless one is still being made or the last took so long to make that
  // the view still rests (RepaintPacer). Every other change of the picture
  // asks for one at once.
  void OnUpdate();
  // Paints the picture of a client area of `client` pixels onto `painter`
  // and waits for it (for printing): white, then the nodes that can show,
  // copied inside the pause bracket.
  void OnDraw(QPainter& painter, QSize client);

  // Asks the painter for a picture of what the view shows now; returns its
  // serial.
  std::uint64_t RequestPicture();
  // True once the picture of `serial`, or a newer one, is on show.
  bool ShowsPicture(std::uint64_t serial) const { return m_picture && m_picture->serial >= serial; }
  // The picture on show, if any (its image is null when the view was too
  // large for one).
  const std::optional<Picture>& picture() const { return m_picture; }

  void OnViewZoomIn();
  void OnViewZoomOut();
  // Centres and scales the view on the whole network, read inside the pause
  // bracket; an empty network leaves the view as it is.
  void OnViewZoomFit();
  void OnViewShowSignals();
  void OnViewShowSignalValues();
  void OnUpdateViewShowSignals(CommandUI& ui) const;
  void OnUpdateViewShowSignalValues(CommandUI& ui) const;
  void OnToolsAnimation();
  // Writes what the view shows as a PNG or SVG file, by the name's ending.
  void OnFileExportPicture();
  // What the view shows, in device pixels: the picture on show when it is
  // of the view as it stands, otherwise one painted now.
  QImage ImageOfView();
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
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  PictureRequest currentRequest() const;
  // After a change of zoom or centre: a picture of it at once.
  void viewChanged();
  // Takes up a finished picture, if there is one; polled while the painter
  // works.
  void takeFinishedPicture();

  DocTemplate::OpenDocument* m_document;
  CMainFrame& m_frame;
  ViewState m_state;
  RepaintPacer m_pacer;
  PointerGesture m_gesture;
  int m_wheelTurn = 0;  // wheel rotation not yet taken as a zoom step (eighths of a degree)
  std::optional<Picture> m_picture;  // on show
  std::optional<PictureRequest> m_lastRequest;
  QTimer m_pictureTimer;
  PictureWorker m_painter;  // last: its thread goes first
};

}  // namespace vendrel
