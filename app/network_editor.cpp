/*
 * Keeps one document's selection as node handles and turns gestures into NetworkEdit objects. Each
 * query or edit that touches the network first opens the document's PauseScope. The methods that
 * make edits (linkTo, unlink, removeSelection, moveSelection, turnSelection) only build them, and
 * the caller applies them through apply(). Selected handles can point nowhere once their node has
 * gone; selection() and every reader of selection_ skip those. Change files go through
 * RecordedChanges, which applies each change at once and collects it into one EditSeries.
 */
#include "app/network_editor.h"

#include <algorithm>
#include <cmath>

#include "app/node_pick.h"
#include "files/change_file.h"
#include "app/script_clipboard.h"

namespace vendrel {

namespace {

// Inclusive on the edges, and the corners may come in any order: (3,1)-(1,3) covers x and y from 1
// to 3.
bool inRect(double x, double y, double x1, double y1, double x2, double y2) {
  return std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y && y <= std::max(y1, y2);
}

// Makes a change file's changes as edits, keeping them.
class RecordedChanges final : public ChangeTarget {
 public:
  RecordedChanges(NodeHandles& handles, EditSeries& series) : handles_(handles), series_(series) {}

  // The node becomes a handle so the recorded edit can still find it after other edits have been
  // undone and redone.
  void replace(Network& network, Node& node, std::int32_t kind, std::uint32_t quarterTurns) override {
    record(network, std::make_unique<ReplaceNode>(handles_.of(&node), kind, quarterTurns));
  }
  // A region with nothing to excise records no edit, so a file that removes nothing can leave the
  // series empty.
  void excise(Network& network, double x1, double y1, double x2, double y2) override {
    std::vector<NodeHandle> nodes;
    for (Node* node : nodesToExcise(network, x1, y1, x2, y2)) nodes.push_back(handles_.of(node));
    if (!nodes.empty()) record(network, std::make_unique<RemoveNodes>(std::move(nodes)));
  }

 private:
  // Applies the edit before keeping it, so the series holds only edits already done and reverting
  // it undoes them in reverse.
  void record(Network& network, std::unique_ptr<NetworkEdit> edit) {
    edit->apply(network, handles_);
    series_.add(std::move(edit));
  }

  NodeHandles& handles_;
  EditSeries& series_;
};

}  // namespace

// doc_.ApplyChanges calls the target for each change as it reads the file; its result becomes
// `read`, and `edit` stays null when no change was recorded.
NetworkEditor::AppliedChanges NetworkEditor::applyChangeFile(const std::string& path) {
  auto series = std::make_unique<EditSeries>();
  RecordedChanges target(handles_, *series);
  AppliedChanges applied{doc_.ApplyChanges(path, target), nullptr};
  if (!series->empty()) applied.edit = std::move(series);
  return applied;
}

// NoteEdited follows the edit, still inside the pause, for both apply and revert.
void NetworkEditor::apply(NetworkEdit& edit) {
  const CVendrelappDoc::PauseScope hold(doc_);
  edit.apply(doc_.GetNetwork(), handles_);
  doc_.NoteEdited();
}

void NetworkEditor::revert(NetworkEdit& edit) {
  const CVendrelappDoc::PauseScope hold(doc_);
  edit.revert(doc_.GetNetwork(), handles_);
  doc_.NoteEdited();
}

// selection_ itself keeps dead handles; only this copy drops them.
std::vector<NodeHandle> NetworkEditor::selection() const {
  std::vector<NodeHandle> live;
  for (const NodeHandle& handle : selection_) {
    if (handle->node != nullptr) live.push_back(handle);
  }
  return live;
}

NodeHandle NetworkEditor::nodeAt(double x, double y, double reach) {
  const CVendrelappDoc::PauseScope hold(doc_);
  const Node* node = pickNode(doc_.GetNetwork(), x, y, reach);
  // handles_.of takes a non-const Node*, hence the cast.
  return node != nullptr ? handles_.of(const_cast<Node*>(node)) : nullptr;
}

// Cases: replace leaves only the picked node, or nothing. With add or toggle, a picked node not
// yet selected is appended. Toggle removes a picked node that is already selected, and add leaves
// it. With nothing picked, add and toggle change nothing.
NodeHandle NetworkEditor::selectAt(double x, double y, double reach, Pick pick) {
  const NodeHandle picked = nodeAt(x, y, reach);
  const auto found = picked ? std::find(selection_.begin(), selection_.end(), picked) : selection_.end();
  if (pick == Pick::replace) {
    selection_.clear();
    if (picked) selection_.push_back(picked);
  } else if (picked && found == selection_.end()) {
    selection_.push_back(picked);
  } else if (picked && pick == Pick::toggle) {
    selection_.erase(found);
  }
  return picked;
}

void NetworkEditor::selectInRect(double x1, double y1, double x2, double y2, bool add) {
  // The rectangle tests node centres; duplicates are skipped so a node is never listed twice.
  if (!add) selection_.clear();
  const CVendrelappDoc::PauseScope hold(doc_);
  for (const auto& cell : doc_.GetNetwork().cells()) {
    for (Node* node : cell->nodes) {
      if (!inRect(node->x, node->y, x1, y1, x2, y2)) continue;
      NodeHandle handle = handles_.of(node);
      if (std::find(selection_.begin(), selection_.end(), handle) == selection_.end()) selection_.push_back(handle);
    }
  }
}

bool NetworkEditor::selectedAt(double x, double y, double reach) {
  const CVendrelappDoc::PauseScope hold(doc_);
  const Node* node = pickNode(doc_.GetNetwork(), x, y, reach);
  // Dead handles hold null, so they never match the picked node, which is non-null here.
  return node != nullptr && std::any_of(selection_.begin(), selection_.end(),
                                        [node](const NodeHandle& handle) { return handle->node == node; });
}

std::vector<NodeMark> NetworkEditor::selectionMarks() {
  std::vector<NodeMark> marks;
  const CVendrelappDoc::PauseScope hold(doc_);
  for (const NodeHandle& handle : selection_) {
    if (const Node* node = handle->node) marks.push_back({node->x, node->y, node->size, node->angle});
  }
  return marks;
}

std::vector<LinkLine> NetworkEditor::linkLines(double x1, double y1, double x2, double y2) {
  std::vector<LinkLine> lines;
  const CVendrelappDoc::PauseScope hold(doc_);
  for (const auto& cell : doc_.GetNetwork().cells()) {
    for (const Node* node : cell->nodes) {
      // Four ports per node; a link is kept when either of its port points lies in the rectangle.
      for (int p = 0; p < 4; ++p) {
        const Link& link = node->links[static_cast<std::size_t>(p)];
        // Each link once: from its end with the lower address.
        if (link.partner == nullptr || link.partner < node) continue;
        const PortVector from = node->portPoint(p);
        const PortVector to = link.partner->portPoint(link.partnerPort);
        if (inRect(from.x, from.y, x1, y1, x2, y2) || inRect(to.x, to.y, x1, y1, x2, y2)) {
          lines.push_back({from.x, from.y, to.x, to.y});
        }
      }
    }
  }
  return lines;
}

std::optional<NetworkEditor::PortPick> NetworkEditor::portAt(double x, double y, double reach,
                                                             const NodeHandle& besides) {
  const CVendrelappDoc::PauseScope hold(doc_);
  int port = 0;
  // A dead `besides` handle gives null, so nothing is passed over. pickPort fills `port`.
  Node* node = const_cast<Node*>(pickPort(doc_.GetNetwork(), x, y, reach, port, besides ? besides->node : nullptr));
  if (node == nullptr) return std::nullopt;
  return PortPick{handles_.of(node), port, node->links[static_cast<std::size_t>(port)].partner != nullptr};
}

// The checks run in this order and the first that fails gives the refusal; on success the refusal
// is empty and the edit is not yet applied. Example: dragging port 1 towards a node that port 3
// faces is refused with a message naming port 3.
NetworkEditor::LinkAttempt NetworkEditor::linkTo(const PortPick& from, double x, double y, double reach) {
  const CVendrelappDoc::PauseScope hold(doc_);
  Node* a = from.node->node;
  if (a == nullptr) return {nullptr, "The node to link from has gone."};
  const Node* picked = pickNode(doc_.GetNetwork(), x, y, reach);
  if (picked == nullptr || picked == a) return {nullptr, "Not linked: release the link on another node."};
  Node* b = const_cast<Node*>(picked);
  const FacingPorts facing = facingPorts(*a, *b);
  const std::string side = "port " + std::to_string(from.port);
  if (facing.a != from.port) {
    return {nullptr, "Not linked: " + side + " does not face that node; a link joins the sides that face each other (port " +
                         std::to_string(facing.a) + " faces it)."};
  }
  if (a->links[static_cast<std::size_t>(facing.a)].partner != nullptr) {
    return {nullptr, "Not linked: " + side + " is linked already; drag its link away first."};
  }
  if (b->links[static_cast<std::size_t>(facing.b)].partner != nullptr) {
    return {nullptr, "Not linked: the other node's port " + std::to_string(facing.b) +
                         ", the side that faces back, is linked already."};
  }
  return {std::make_unique<LinkEdit>(true, from.node, facing.a, handles_.of(b), facing.b), {}};
}

// The partner and its port are read now, so the edit names both ends as they are at this moment.
std::unique_ptr<NetworkEdit> NetworkEditor::unlink(const PortPick& port) {
  const CVendrelappDoc::PauseScope hold(doc_);
  Node* a = port.node->node;
  if (a == nullptr) return nullptr;
  const Link& link = a->links[static_cast<std::size_t>(port.port)];
  if (link.partner == nullptr) return nullptr;
  return std::make_unique<LinkEdit>(false, port.node, port.port, handles_.of(link.partner), link.partnerPort);
}

std::unique_ptr<NetworkEdit> NetworkEditor::removeSelection() {
  std::vector<NodeHandle> nodes = selection();
  if (nodes.empty()) return nullptr;
  // The selection is cleared because its nodes go when the edit is applied.
  selection_.clear();
  return std::make_unique<RemoveNodes>(std::move(nodes));
}

std::unique_ptr<NetworkEdit> NetworkEditor::moveSelection(double dx, double dy) {
  std::vector<NodeHandle> nodes = selection();
  // A zero move gives no edit, so nothing is recorded for a drag that went nowhere.
  if (nodes.empty() || (dx == 0 && dy == 0)) return nullptr;
  return std::make_unique<MoveNodes>(std::move(nodes), dx, dy);
}

std::unique_ptr<NetworkEdit> NetworkEditor::turnSelection(int quarters) {
  std::vector<NodeHandle> nodes = selection();
  if (nodes.empty()) return nullptr;
  // Any count of quarters is passed on as it is, zero included.
  return std::make_unique<TurnNodes>(std::move(nodes), quarters);
}

std::string NetworkEditor::selectionScript() {
  const CVendrelappDoc::PauseScope hold(doc_);
  std::vector<const Node*> nodes;
  for (const NodeHandle& handle : selection_) {
    if (handle->node != nullptr) nodes.push_back(handle->node);
  }
  // The nodes are passed in selection order, and dead handles are left out.
  return scriptOfNodes(nodes);
}

void NetworkEditor::forget() {
  selection_.clear();
  // Clearing the handles sets every live handle's node to null, so edits still held pass their
  // nodes over.
  handles_.clear();
}

// Handles whose nodes are no longer in any cell are set to null and dropped.
void NetworkEditor::prune() {
  const CVendrelappDoc::PauseScope hold(doc_);
  handles_.prune(doc_.GetNetwork());
}

}  // namespace vendrel
