#pragma once
// What the editor does to a network, each edit with its inverse. Every edit
// goes through the engine's own functions for adding, moving, removing and
// turning nodes (Network::addNodeAt, moveNode, removeNode,
// Node::turnQuarters), so that none leaves a half-made link or a node
// outside every cell, and undoing all of them in reverse order gives back
// the network as it was, to the byte of its dump.
//
// Edits name nodes by handle (app/node_handles.h). Apply and revert them
// only while the network stands still (inside the pause bracket); they may
// be applied again after a revert (redo). An edit whose nodes have gone
// meanwhile passes them over.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/node_handles.h"
#include "app/saved_nodes.h"
#include "engine/network.h"

namespace vendrel {

class NetworkEdit {
 public:
  virtual ~NetworkEdit() = default;
  virtual void apply(Network& network, NodeHandles& handles) = 0;
  virtual void revert(Network& network, NodeHandles& handles) = 0;
};

// New nodes, filed in order at the ends of their cells, with the links
// among them (placing from the palette, pasting).
class AddNodes final : public NetworkEdit {
 public:
  // `links[i][p]`: the index in `nodes` of the partner of port p of node i,
  // and its port; -1 for none.
  struct PortLink {
    int node = -1;
    int port = 0;
  };
  using NodeLinks = std::array<PortLink, 4>;
  AddNodes(const std::vector<Node>& nodes, const std::vector<NodeLinks>& links);

  void apply(Network& network, NodeHandles& handles) override;
  void revert(Network& network, NodeHandles& handles) override;
  // The handles of the new nodes, in order (they point nowhere while the
  // edit is reverted).
  std::vector<NodeHandle> added() const;

 private:
  std::vector<SavedNode> saved_;
};

// Removes nodes and their links.
class RemoveNodes final : public NetworkEdit {
 public:
  explicit RemoveNodes(std::vector<NodeHandle> nodes) : nodes_(std::move(nodes)) {}
  void apply(Network& network, NodeHandles& handles) override;
  void revert(Network& network, NodeHandles& handles) override;

 private:
  std::vector<NodeHandle> nodes_;
  std::vector<SavedNode> saved_;
};

// Moves nodes by (dx, dy); their links stay.
class MoveNodes final : public NetworkEdit {
 public:
  MoveNodes(std::vector<NodeHandle> nodes, double dx, double dy);
  void apply(Network& network, NodeHandles& handles) override;
  void revert(Network& network, NodeHandles& handles) override;

 private:
  struct Moved {
    NodeHandle handle;
    double fromX, fromY, toX, toY;
    int fromSlot;
  };
  std::vector<NodeHandle> nodes_;
  double dx_, dy_;
  std::vector<Moved> moved_;
};

// Turns nodes about their own centres by whole quarter turns (positive:
// clockwise as shown); links stay on the same sides.
class TurnNodes final : public NetworkEdit {
 public:
  TurnNodes(std::vector<NodeHandle> nodes, int quarters) : nodes_(std::move(nodes)), quarters_(quarters) {}
  void apply(Network& network, NodeHandles& handles) override;
  void revert(Network& network, NodeHandles& handles) override;

 private:
  std::vector<NodeHandle> nodes_;
  int quarters_;
  struct Heading {
    double angle, sinAngle, cosAngle;
  };
  std::vector<Heading> headings_;  // as they were, to the bit
};

// A change file's "rep": a new kind and a heading within a quarter turn of
// quarterTurns * pi/2, the links moving with the sides
// (Node::setKindAndOrientation).
class ReplaceNode final : public NetworkEdit {
 public:
  ReplaceNode(NodeHandle node, std::int32_t kind, std::uint32_t quarterTurns)
      : node_(std::move(node)), kind_(kind), quarterTurns_(quarterTurns) {}
  void apply(Network& network, NodeHandles& handles) override;
  void revert(Network& network, NodeHandles& handles) override;

 private:
  NodeHandle node_;
  std::int32_t kind_;
  std::uint32_t quarterTurns_;
  Node before_;
  // The links before and after, named by handle (a partner may be filed
  // anew by the time this is undone).
  struct Ends {
    std::array<NodeHandle, 4> partners;
    std::array<std::int32_t, 4> ports{};
  };
  Ends linksBefore_, linksAfter_;
};

// Links two free ports, or (`link` false) unlinks a linked pair.
class LinkEdit final : public NetworkEdit {
 public:
  LinkEdit(bool link, NodeHandle a, int portA, NodeHandle b, int portB)
      : link_(link), a_(std::move(a)), b_(std::move(b)), portA_(portA), portB_(portB) {}
  void apply(Network& network, NodeHandles& handles) override;
  void revert(Network& network, NodeHandles& handles) override;

 private:
  bool link_;
  NodeHandle a_, b_;
  int portA_, portB_;
  // Both ends as they were, to the port numbers that unlinked ends keep.
  Link endA_, endB_;
  bool applied_ = false;
};

// Gives one node new values (the inspector's fields): kind, centre,
// heading, velocity, spin, size and the four signals.
class ChangeNode final : public NetworkEdit {
 public:
  ChangeNode(NodeHandle node, const Node& values) : node_(std::move(node)), after_(values) {}
  void apply(Network& network, NodeHandles& handles) override;
  void revert(Network& network, NodeHandles& handles) override;

 private:
  NodeHandle node_;
  Node before_, after_;
  int fromSlot_ = -1;
};

// Several edits as one: applied in order, reverted in reverse.
class EditSeries final : public NetworkEdit {
 public:
  void add(std::unique_ptr<NetworkEdit> edit) { edits_.push_back(std::move(edit)); }
  bool empty() const { return edits_.empty(); }
  void apply(Network& network, NodeHandles& handles) override;
  void revert(Network& network, NodeHandles& handles) override;

 private:
  std::vector<std::unique_ptr<NetworkEdit>> edits_;
};

}  // namespace vendrel
