#pragma once
// The view of a document: shows pictures of its network, which a painter
// thread of the view's own makes (copying what can show at the network's
// turn, then painting while the simulation runs on), so that the interface
// never waits for them; zooms (by command, by the wheel around the pointer,
// or to show the whole network); re-centres on a click; moves the picture
// with a drag or the arrow keys; shows the world position under the mouse;
// prints.
//
// While the Node Inspector is open, the active view reads the node under
// the pointer, or the one held with Shift+click, on a thread of its own at
// the network's turn (NodeWatch), and again on every refresh tick.
//
// The newest finished picture is shown. Until the picture of a new zoom or
// centre is ready, the one before is shown scaled and moved to match, so
// every change shows at once.
//
// In edit mode (view_editing.cpp) the mouse and keys edit the network
// instead, and the selection and the links are drawn over the picture on
// the interface thread, read inside the pause bracket; the pictures
// themselves stay as they are.

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/command_table.h"
#include "app/network_editor.h"
#include "app/node_watch.h"
#include "app/qt/doc_template.h"
#include "app/repaint_pacer.h"
#include "display/pointer_gesture.h"
#include "display/qt/picture_worker.h"
#include "display/view_state.h"

class QPainter;
class QPrinter;
class QUndoStack;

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

  // Asks for a reading of the node the inspector shows: the one held, or the
  // one last under the pointer while it is still there, or else the one at
  // the pointer. Returns its serial.
  std::uint64_t ReadNode();
  // True once the reading of `serial`, or a newer one, has been taken up.
  bool HasReading(std::uint64_t serial) const { return m_readingSerial >= serial; }
  // The last reading taken up: nothing when no node is under the pointer
  // or the one held is gone.
  const std::optional<NodeReading>& reading() const { return m_reading; }
  // True while the user holds on to a node (Shift+click on it), or has
  // one node selected in edit mode, which the inspector then shows.
  bool holdsNode() const { return m_holding || selectedForInspector() != nullptr; }
  // Whether the inspector's fields may be typed into: one node selected in
  // edit mode, and its reading on show.
  bool CanEditInspected() const;
  // A field of the inspector typed into: the selected node takes the value,
  // as one edit; a value that cannot be read is explained in the message
  // pane.
  void OnInspectorEdit(const QString& label, const QString& text);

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

  // Editing (view_editing.cpp). In edit mode a click selects (Shift or
  // Ctrl adds), a drag on empty plane selects what its rectangle holds, a
  // drag of a selected node moves the selection, a drag from a side dot
  // links or unlinks, and a click with a kind picked in the palette places
  // a node. Outside it everything is as before.
  bool InEditMode() const { return m_editMode; }
  void OnEditMode();
  bool ShowsLinks() const { return m_showLinks; }
  void OnViewShowLinks();
  void OnEditUndo();
  void OnEditRedo();
  void OnEditDelete();
  void OnEditTurn(int quarters);
  // Escape in edit mode: a drag under way is dropped, else a kind picked in
  // the palette goes back to Select, else the selection is emptied.
  void OnEditEscape();
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  // The editor and the undo stack of the document; null once it has closed.
  NetworkEditor* editor() const { return m_document != nullptr ? &m_document->commands->editor() : nullptr; }
  QUndoStack* undoStack() const { return m_document != nullptr ? m_document->undoStack.get() : nullptr; }
  // Puts an edit on the document's undo stack, which applies it; nothing
  // for a null edit.
  void PushEdit(std::unique_ptr<NetworkEdit> edit, const QString& text);

  QSize sizeHint() const override { return {480, 360}; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  PictureRequest currentRequest() const;
  // After a change of zoom or centre: a picture of it at once.
  void viewChanged();
  // Takes up a finished picture and reading, if there are any; polled while
  // the painter or the node watch works.
  void poll();
  void takeFinishedPicture();
  void takeFinishedReading();
  void startPolling();
  // The pointer is at client pixel (px, py): the node there, for the inspector.
  void pointAt(int px, int py);
  // Shift+click at client pixel (px, py): holds on to the node there, or
  // lets go when there is none.
  void holdAt(int px, int py);

  void registerEditCommands();
  // The pointer in edit mode; true when taken.
  bool editPress(QMouseEvent* e);
  void editMove(QPoint p);
  enum class EditDrag { none, pending, select, move, link };  // pending: pressed, not yet dragged
  EditDrag dragStarted();
  bool editRelease(QMouseEvent* e);
  void editClick(QPoint p, Qt::KeyboardModifiers modifiers);
  // The node the inspector shows while one is selected in edit mode.
  const Node* selectedForInspector() const;
  // The selection has changed: the inspector follows it.
  void selectionChanged();
  void editDragDone(QPoint p);
  // Draws over the picture what the editor shows: links, the selection, the
  // rectangle being drawn, the link being drawn.
  void paintEdits(QPainter& painter);
  PointF toWorld(QPoint p) const;
  QPointF toPixel(double x, double y) const;
  double pointerReach() const;
  void edited();

  bool m_editMode = false;
  bool m_showLinks = false;
  EditDrag m_editDrag = EditDrag::none;
  QPoint m_dragFrom;
  QPoint m_dragTo;
  Qt::KeyboardModifiers m_dragModifiers;
  NodeHandle m_pressNode;  // the node under the press, if any
  std::optional<NetworkEditor::PortPick> m_linkFrom;

  DocTemplate::OpenDocument* m_document;
  CMainFrame& m_frame;
  ViewState m_state;
  RepaintPacer m_pacer;
  PointerGesture m_gesture;
  int m_wheelTurn = 0;  // wheel rotation not yet taken as a zoom step (eighths of a degree)
  std::optional<Picture> m_picture;  // on show
  std::optional<PictureRequest> m_lastRequest;
  QTimer m_pollTimer;
  // What the inspector reads, and what it last read.
  NodeQuery m_query;
  bool m_holding = false;
  std::uint64_t m_holdSerial = 0;  // the reading that decides what Shift+click holds
  std::optional<NodeReading> m_reading;
  std::uint64_t m_readingSerial = 0;
  NodeWatch m_watch;
  PictureWorker m_painter;  // last: its thread goes first
};

}  // namespace vendrel
