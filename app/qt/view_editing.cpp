// The view's edit mode: selecting, moving, placing, turning, linking and
// removing nodes with the mouse and keys, each edit one step on the
// document's undo stack.

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/command_ids.h"
#include "app/qt/edit_command.h"
#include "app/qt/main_frame.h"
#include "app/qt/node_palette.h"
#include "app/qt/qt_text.h"
#include "app/qt/vendrelapp_view.h"
#include "app/node_reading.h"
#include "app/script_clipboard.h"

namespace vendrel {

namespace {

// How near (in pixels) the pointer must come to a node or a side dot.
constexpr double kEditReach = 4.0;
const QColor kSelectionColour(0, 120, 215);
const QColor kLinkColour(40, 90, 160);
constexpr double kLinkEnd = 5.0;  // pixels, the radius of the ring on a link's end

// The corners of a node's square as the view shows it.
QPolygonF nodeSquare(QPointF centre, double half, double angle) {
  QPolygonF square;
  // The corners lie at 45, 135, 225 and 315 degrees past `angle` (pi is half a turn), half·√2 from
  // the centre, so the sides are 2·half long. With angle 0 the first corner is (half, -half), the
  // upper right.
  for (const double corner : {0.25, 0.75, 1.25, 1.75}) {
    const double a = angle + corner * std::numbers::pi;
    // Headings turn clockwise on screen, where y points down.
    square << centre + QPointF(half * std::sqrt(2.0) * std::sin(a), -half * std::sqrt(2.0) * std::cos(a));
  }
  return square;
}

}  // namespace

void CVendrelappView::registerEditCommands() {
  // whileEditing needs edit mode and an open document. withSelection also needs at least one node
  // selected.
  auto whileEditing = [this](CommandUI& ui) { ui.Enable(m_editMode && editor() != nullptr); };
  auto withSelection = [this](CommandUI& ui) {
    ui.Enable(m_editMode && editor() != nullptr && !editor()->selection().empty());
  };
  commands().on(ID_EDIT_MODE, [this] { OnEditMode(); }, [this](CommandUI& ui) { ui.SetCheck(m_editMode); });
  commands().on(ID_VIEW_SHOWLINKS, [this] { OnViewShowLinks(); },
                [this](CommandUI& ui) { ui.SetCheck(m_showLinks); });
  // Undo and redo are enabled outside edit mode too, whenever the stack has a step to take.
  commands().on(ID_EDIT_UNDO, [this] { OnEditUndo(); },
                [this](CommandUI& ui) { ui.Enable(undoStack() != nullptr && undoStack()->canUndo()); });
  commands().on(ID_EDIT_REDO, [this] { OnEditRedo(); },
                [this](CommandUI& ui) { ui.Enable(undoStack() != nullptr && undoStack()->canRedo()); });
  commands().on(ID_EDIT_CLEAR, [this] { OnEditDelete(); }, withSelection);
  commands().on(ID_EDIT_TURNRIGHT, [this] { OnEditTurn(1); }, withSelection);
  commands().on(ID_EDIT_TURNLEFT, [this] { OnEditTurn(-1); }, withSelection);
  commands().on(ID_EDIT_CUT, [this] { OnEditCut(); }, withSelection);
  commands().on(ID_EDIT_COPY, [this] { OnEditCopy(); }, withSelection);
  commands().on(ID_EDIT_PASTE, [this] { OnEditPaste(); }, whileEditing);
}

void CVendrelappView::OnEditMode() {
  // Leaving edit mode empties the selection, so the inspector stops following a node chosen there.
  // Any drag under way is dropped both ways.
  m_editMode = !m_editMode;
  m_editDrag = EditDrag::none;
  if (!m_editMode && editor() != nullptr) editor()->clearSelection();
  selectionChanged();
}

const Node* CVendrelappView::selectedForInspector() const {
  if (!m_editMode || editor() == nullptr) return nullptr;
  const std::vector<NodeHandle> selection = editor()->selection();
  // Only a single selected node counts. None or several give null, and the inspector falls back to
  // the node held or under the pointer. The handle's node may itself be null once it is gone.
  return selection.size() == 1 ? selection[0]->node : nullptr;
}

bool CVendrelappView::CanEditInspected() const {
  const Node* selected = selectedForInspector();
  // The reading must be of that very node, so fields stay closed until the reading that follows a
  // selection change has been taken up.
  return selected != nullptr && m_reading && m_reading->node == selected;
}

void CVendrelappView::selectionChanged() {
  update();
  if (m_frame.IsInspecting(*this)) ReadNode();
}

// The changed copy of the node is built inside the pause bracket, as the simulation may be running
// on the node. The edit is pushed after the bracket ends. A value withField cannot read leaves
// `changed` empty and shows `problem` instead.
void CVendrelappView::OnInspectorEdit(const QString& label, const QString& text) {
  CVendrelappDoc* doc = GetDocument();
  const std::vector<NodeHandle> selection = editor() != nullptr ? editor()->selection() : std::vector<NodeHandle>{};
  if (doc == nullptr || selection.size() != 1) return;
  std::optional<Node> changed;
  std::string problem;
  {
    const CVendrelappDoc::PauseScope hold(*doc);
    if (const Node* node = selection[0]->node) {
      changed = withField(*node, label.toStdString(), text.toStdString(), problem);
    }
  }
  if (!changed) {
    m_frame.ShowNote(toQString(problem));
  } else {
    PushEdit(std::make_unique<ChangeNode>(selection[0], *changed), tr("Change %1").arg(label));
  }
  ReadNode();  // the field shows the value the node has
}

void CVendrelappView::OnViewShowLinks() {
  m_showLinks = !m_showLinks;
  update();
}

void CVendrelappView::PushEdit(std::unique_ptr<NetworkEdit> edit, const QString& text) {
  if (!edit || editor() == nullptr) return;
  // QUndoStack::push calls the command's redo, so the edit takes effect here. Callers may pass an
  // editor result that was refused (null); it is ignored.
  undoStack()->push(new EditCommand(*editor(), std::move(edit), text));  // the stack owns it
  edited();
}

void CVendrelappView::edited() {
  // This window at once; the others of the network at the next tick.
  RequestPicture();
  selectionChanged();
}

void CVendrelappView::OnEditUndo() {
  if (undoStack() == nullptr || !undoStack()->canUndo()) return;
  undoStack()->undo();
  edited();
}

void CVendrelappView::OnEditRedo() {
  if (undoStack() == nullptr || !undoStack()->canRedo()) return;
  undoStack()->redo();
  edited();
}

void CVendrelappView::OnEditDelete() {
  if (editor() != nullptr) PushEdit(editor()->removeSelection(), tr("Delete"));
}

void CVendrelappView::OnEditTurn(int quarters) {
  if (editor() != nullptr) PushEdit(editor()->turnSelection(quarters), quarters > 0 ? tr("Turn Right") : tr("Turn Left"));
}

void CVendrelappView::OnEditEscape() {
  // Escape undoes one thing only, in this order: a press or drag under way, then a kind picked in
  // the palette, then the selection.
  if (m_editDrag != EditDrag::none) {
    m_editDrag = EditDrag::none;
  } else if (m_frame.palette().PickedKind() >= 0) {
    m_frame.palette().PickKind(-1);
  } else if (editor() != nullptr) {
    editor()->clearSelection();
  }
  selectionChanged();
}

void CVendrelappView::OnEditCopy() {
  if (editor() == nullptr || editor()->selection().empty()) return;
  // The selection goes to the clipboard as script text, which OnEditPaste reads back through
  // nodesOfScript.
  QApplication::clipboard()->setText(toQString(editor()->selectionScript()));
}

void CVendrelappView::OnEditCut() {
  // Copies first, while the selection still names the nodes that removeSelection takes.
  OnEditCopy();
  if (editor() != nullptr) PushEdit(editor()->removeSelection(), tr("Cut"));
}

void CVendrelappView::OnEditPaste() {
  if (editor() == nullptr) return;
  // At the pointer while it is over the window, else in the middle.
  const QPoint pointer = mapFromGlobal(QCursor::pos());
  const PointF at = toWorld(rect().contains(pointer) ? pointer : rect().center());
  // The script is read at the world point, so the pasted nodes land around the pointer.
  ScriptNodes pasted = nodesOfScript(QApplication::clipboard()->text().toStdString(), at.x, at.y);
  // Text that yields no nodes pushes no edit; the reason is shown in the message pane instead.
  if (pasted.nodes.empty()) {
    m_frame.ShowNote(toQString(pasted.problem));
    return;
  }
  auto add = std::make_unique<AddNodes>(pasted.nodes, pasted.links);
  // The reference is taken before the move, as `add` is empty after it. It is used to select
  // exactly the nodes just added.
  AddNodes& added = *add;
  PushEdit(std::move(add), tr("Paste"));
  editor()->select(added.added());
  selectionChanged();
  m_frame.ShowNote(tr("Pasted %n node(s).", nullptr, static_cast<int>(pasted.nodes.size())));
}

PointF CVendrelappView::toWorld(QPoint p) const { return m_state.mapping(width(), height()).pixelToWorld(p.x(), p.y()); }

QPointF CVendrelappView::toPixel(double x, double y) const {
  const ViewMapping mapping = m_state.mapping(width(), height());
  // The inverse of pixelToWorld: the world offset from the centre, divided by the scale, is the
  // logical position the mapping turns into pixels. With centre (100, 50) and scale 2, world (110,
  // 50) is logical (5, 0).
  const PointF pixel = mapping.logicalToPixel((x - mapping.centerX) / mapping.scale, (y - mapping.centerY) / mapping.scale);
  return {pixel.x, pixel.y};
}

// m_dScale is world units per pixel (paintEdits divides sizes by it), so four pixels at m_dScale
// 0.5 reach 2 world units.
double CVendrelappView::pointerReach() const { return kEditReach * m_state.m_dScale; }

bool CVendrelappView::editPress(QMouseEvent* e) {
  if (!m_editMode || editor() == nullptr || e->button() != Qt::LeftButton) return false;
  m_dragFrom = m_dragTo = e->position().toPoint();
  m_dragModifiers = e->modifiers();
  const PointF at = toWorld(m_dragFrom);
  m_linkFrom.reset();
  m_pressNode.reset();
  // With a kind picked in the palette, no port or node is noted. The press can then only end as a
  // click that places a node.
  if (m_frame.palette().PickedKind() < 0) {
    m_linkFrom = editor()->portAt(at.x, at.y, pointerReach());
    m_pressNode = editor()->nodeAt(at.x, at.y, pointerReach());
  }
  m_editDrag = EditDrag::pending;
  return true;
}

void CVendrelappView::editMove(QPoint p) {
  if (m_editDrag == EditDrag::none) return;
  m_dragTo = p;
  // A press turns into a drag only once it has moved by the platform's drag distance, counted as
  // |dx|+|dy|: from (0,0) to (6,5) is 11. With a kind picked it stays pending, so the release
  // places.
  if (m_editDrag == EditDrag::pending && m_frame.palette().PickedKind() < 0 &&
      (p - m_dragFrom).manhattanLength() >= QApplication::startDragDistance()) {
    m_editDrag = dragStarted();
  }
  update();
}

CVendrelappView::EditDrag CVendrelappView::dragStarted() {
  // A side dot under the press wins over the node it belongs to; a press on empty plane starts a
  // rectangle.
  if (m_linkFrom) return EditDrag::link;
  if (!m_pressNode) return EditDrag::select;
  // A drag from a node that is not selected picks it (or adds it) first.
  std::vector<NodeHandle> selection = editor()->selection();
  if (std::find(selection.begin(), selection.end(), m_pressNode) == selection.end()) {
    // Without Shift or Ctrl, dragging an unselected node makes it the only one selected, so only
    // it moves.
    if (!(m_dragModifiers & (Qt::ShiftModifier | Qt::ControlModifier))) selection.clear();
    selection.push_back(m_pressNode);
    editor()->select(std::move(selection));
  }
  return EditDrag::move;
}

bool CVendrelappView::editRelease(QMouseEvent* e) {
  if (m_editDrag == EditDrag::none || e->button() != Qt::LeftButton) return false;
  const QPoint p = e->position().toPoint();
  // Still pending at release means the pointer never moved far enough, so it counts as a click.
  if (m_editDrag == EditDrag::pending) {
    editClick(p, e->modifiers());
  } else {
    editDragDone(p);
  }
  m_editDrag = EditDrag::none;
  update();
  return true;
}

void CVendrelappView::editClick(QPoint p, Qt::KeyboardModifiers modifiers) {
  const PointF at = toWorld(p);
  // A kind picked with readable settings gives a node at the click. The new node becomes the whole
  // selection.
  if (const std::optional<Node> node = m_frame.palette().NodeToPlace(at.x, at.y)) {
    auto add = std::make_unique<AddNodes>(std::vector<Node>{*node}, std::vector<AddNodes::NodeLinks>{});
    AddNodes& added = *add;
    PushEdit(std::move(add), tr("Place %1").arg(m_frame.palette().kinds().currentItem()->text()));
    editor()->select(added.added());
    selectionChanged();
    return;
  }
  // A kind still picked but no node to place means the palette's heading could not be read.
  if (m_frame.palette().PickedKind() >= 0) {
    m_frame.ShowNote(tr("Not placed: the heading is not a number of degrees."));
    return;
  }
  NetworkEditor::Pick pick = NetworkEditor::Pick::replace;
  if (modifiers & Qt::ControlModifier) pick = NetworkEditor::Pick::toggle;
  // Shift is checked last, so with both keys held it adds rather than toggles.
  if (modifiers & Qt::ShiftModifier) pick = NetworkEditor::Pick::add;
  editor()->selectAt(at.x, at.y, pointerReach(), pick);
  selectionChanged();
}

void CVendrelappView::editDragDone(QPoint p) {
  const PointF from = toWorld(m_dragFrom);
  const PointF to = toWorld(p);
  switch (m_editDrag) {
    case EditDrag::select: {
      const bool adding = m_dragModifiers & (Qt::ShiftModifier | Qt::ControlModifier);
      editor()->selectInRect(from.x, from.y, to.x, to.y, adding);
      selectionChanged();
      break;
    }
    case EditDrag::move:
      // The move is the world distance between press and release. At m_dScale 2, a drag of 10
      // pixels right moves the selection 20 units in x.
      PushEdit(editor()->moveSelection(to.x - from.x, to.y - from.y), tr("Move"));
      break;
    case EditDrag::link: {
      // A drag from a linked dot unlinks it, wherever the drag ends.
      if (m_linkFrom->linked) {
        PushEdit(editor()->unlink(*m_linkFrom), tr("Unlink"));
        break;
      }
      // Two touching dots are one place: a drag onto the node of the dot
      // picked starts from the other.
      if (editor()->nodeAt(to.x, to.y, pointerReach()) == m_linkFrom->node) {
        if (auto other = editor()->portAt(from.x, from.y, pointerReach(), m_linkFrom->node)) m_linkFrom = other;
      }
      NetworkEditor::LinkAttempt attempt = editor()->linkTo(*m_linkFrom, to.x, to.y, pointerReach());
      // A refused link explains itself in the message pane. The null edit then passes through
      // PushEdit without effect.
      if (!attempt.edit) m_frame.ShowNote(toQString(attempt.refusal));
      PushEdit(std::move(attempt.edit), tr("Link"));
      break;
    }
    default:
      break;
  }
}

void CVendrelappView::paintEdits(QPainter& painter) {
  NetworkEditor* edits = editor();
  if (edits == nullptr || (!m_editMode && !m_showLinks)) return;
  // The overlay is drawn in widget pixels, whatever transform the picture was painted with.
  painter.resetTransform();
  painter.setRenderHint(QPainter::Antialiasing);
  const PointF corner1 = toWorld(QPoint(0, 0));
  // The window's two corners in world units bound the links asked for, so only those that can show
  // are drawn.
  const PointF corner2 = toWorld(QPoint(width(), height()));
  // A line between the ports, and a ring on each end: the ends of two nodes
  // that touch side to side are one point.
  for (const LinkLine& line : edits->linkLines(corner1.x, corner1.y, corner2.x, corner2.y)) {
    const QPointF from = toPixel(line.x1, line.y1);
    const QPointF to = toPixel(line.x2, line.y2);
    painter.setPen(QPen(kLinkColour, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(from, to);
    // A ring, so that the signal dot inside still shows its colour.
    painter.setPen(QPen(kLinkColour, 1.5));
    painter.drawEllipse(from, kLinkEnd, kLinkEnd);
    painter.drawEllipse(to, kLinkEnd, kLinkEnd);
  }
  // Links show whenever Show Links is on; the selection and drag marks show only in edit mode.
  if (!m_editMode) return;
  // During a move the marks follow the pointer by its pixel offset, a preview before the edit is
  // pushed on release.
  const QPointF shift = m_editDrag == EditDrag::move ? QPointF(m_dragTo - m_dragFrom) : QPointF();
  painter.setPen(QPen(kSelectionColour, 1.5));
  painter.setBrush(Qt::NoBrush);
  for (const NodeMark& mark : edits->selectionMarks()) {
    // The node's size in pixels, at least 3, plus a 2-pixel margin. Size 10 at m_dScale 2 gives
    // half 7, a 14-pixel square.
    const double half = std::max(std::abs(mark.size) / m_state.m_dScale, 3.0) + 2;
    painter.drawPolygon(nodeSquare(toPixel(mark.x, mark.y) + shift, half, mark.angle));
  }
  if (m_editDrag == EditDrag::select) {
    painter.setPen(QPen(kSelectionColour, 1.0, Qt::DashLine));
    painter.setBrush(QColor(0, 120, 215, 30));
    // Normalised, so a drag up and to the left still draws a proper rectangle.
    painter.drawRect(QRect(m_dragFrom, m_dragTo).normalized());
  } else if (m_editDrag == EditDrag::link) {
    painter.setPen(QPen(kSelectionColour, 1.5, Qt::DashLine));
    painter.drawLine(m_dragFrom, m_dragTo);
  }
}

}  // namespace vendrel
