#pragma once
// The editor of one document's network: the selection, and the edits the
// user makes, applied and reverted inside the pause bracket so that they
// are safe while the network runs (it runs on from the edited state).
//
// Plain C++: the desktop program wraps each edit in an undo command of its
// own (app/qt/edit_command.h), and tests drive the editor directly.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/network_edits.h"
#include "app/node_handles.h"
#include "app/vendrelapp_doc.h"

namespace vendrel {

// What a view draws of a selected node.
struct NodeMark {
  double x = 0, y = 0, size = 0, angle = 0;
};

// A link as a view draws it: from one port point to the other.
struct LinkLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class NetworkEditor {
 public:
  enum class Pick { replace, add, toggle };

  explicit NetworkEditor(CVendrelappDoc& doc) : doc_(doc) {}

  CVendrelappDoc& document() { return doc_; }
  NodeHandles& handles() { return handles_; }

  void apply(NetworkEdit& edit);
  void revert(NetworkEdit& edit);

  // The selected nodes that are still there.
  std::vector<NodeHandle> selection() const;
  void clearSelection() { selection_.clear(); }
  void select(std::vector<NodeHandle> nodes) { selection_ = std::move(nodes); }
  // The node at (x, y), within `reach` of its circle; null when none.
  NodeHandle nodeAt(double x, double y, double reach);
  // Picks the node at (x, y), within `reach` of its circle; returns it, or
  // null (nothing picked: replace empties the selection).
  NodeHandle selectAt(double x, double y, double reach, Pick pick);
  // Selects the nodes whose centres lie in the rectangle, adding to the
  // selection or in its place.
  void selectInRect(double x1, double y1, double x2, double y2, bool add);
  // Whether the node at (x, y) is selected.
  bool selectedAt(double x, double y, double reach);

  // What views draw: the selected nodes, and every link with an end in the
  // rectangle (all links when `all`).
  std::vector<NodeMark> selectionMarks();
  std::vector<LinkLine> linkLines(double x1, double y1, double x2, double y2);

  // A port dot at (x, y): the port point nearest to it within `reach`, or
  // within a third of its node's size, whichever is larger.
  struct PortPick {
    NodeHandle node;
    int port = 0;
    bool linked = false;
  };
  // `besides`, if given, is passed over (the other of two dots that touch).
  std::optional<PortPick> portAt(double x, double y, double reach, const NodeHandle& besides = nullptr);
  // Linking a port to the node at (x, y) by the rule of the script's
  // connect statement: the ports that face each other, both free. Either
  // the edit, or why not, for the message pane.
  struct LinkAttempt {
    std::unique_ptr<NetworkEdit> edit;
    std::string refusal;
  };
  LinkAttempt linkTo(const PortPick& from, double x, double y, double reach);
  // Unlinking the port and its partner's end; null when it is not linked.
  std::unique_ptr<NetworkEdit> unlink(const PortPick& port);

  // The edits of the selection; null when nothing is selected.
  std::unique_ptr<NetworkEdit> removeSelection();
  std::unique_ptr<NetworkEdit> moveSelection(double dx, double dy);
  std::unique_ptr<NetworkEdit> turnSelection(int quarters);

  // Applies a change file, each statement as an edit of its own, inside the
  // pause bracket: what reading it gave, and one edit that undoes (and
  // redoes) all it did, null when it changed nothing.
  struct AppliedChanges {
    ReadResult read;
    std::unique_ptr<NetworkEdit> edit;
  };
  AppliedChanges applyChangeFile(const std::string& path);

  // The selection as the lines of a script (app/script_clipboard.h).
  std::string selectionScript();

  // Lets go of everything: the network has been replaced (New, Revert).
  void forget();
  // Lets go of nodes gone by other means than edits (a change file).
  void prune();

 private:
  CVendrelappDoc& doc_;
  NodeHandles handles_;
  std::vector<NodeHandle> selection_;
};

}  // namespace vendrel
