#pragma once
// Unlinked port inputs for the logic pass, found with far less work than a
// full block search and with exactly its result.
//
// A block search (Cell::portSignalNear) looks at the four port points of
// every node in the 3 by 3 block of cells. The scanner gathers the block of
// a cell once for all of its nodes, keeps for each node the few block nodes
// whose centre is close enough for one of their ports to reach one of its
// ports (its candidates, shared by all of the node's input scans), and then
// searches only those, in block order, with the same arithmetic and the same
// tie rule as the block search. The bound on the centre distance and why
// rounding cannot make it drop a true candidate are in port_scanner.cpp.
//
// Positions and latched signals do not change during the logic pass, so a
// scan's result holds for the whole pass.

#include <array>
#include <cstdint>
#include <vector>

namespace vendrel {

class Cell;
class Node;

// On cache lines of its own: each thread has a scanner, and their fields
// change with every node.
class alignas(64) PortScanner {
 public:
  // The nodes that follow are those of `cell`; its block is gathered on the
  // first scan.
  void startCell(const Cell& cell);
  // The same for the logic pass. Under a mark generation (not 0), the scans
  // keep where they found their values (NodeScratch::scanSource) and, while the
  // cell is still (Cell::scansStill), read the value there again without a
  // search; the cell is marked still, its nodes' old sources cleared, if it
  // was not.
  void startCell(Cell& cell, std::uint8_t generation);
  // The scans that follow are those of `node`, which lies in the current
  // cell; its candidates are chosen on its first scan.
  void startNode(const Node& node);

  // What node.input(port, ...) gives for an unlinked port of the current node.
  std::int32_t scan(int port);

  // Whether the current cell's block has been gathered (by a scan).
  bool hasBlock() const { return blockReady_; }

  // What the current cell's nearestNode(x, y, radius, exclude) gives: the
  // same search, over the gathered block rather than through the cells.
  Node* nearest(double x, double y, double radius, const Node* exclude);

 private:
  void gatherBlock();
  void chooseCandidates();
  // The search of scan(), which also gives the block place and the port of
  // what it took (place UINT32_MAX for none).
  std::int32_t search(int port, std::uint32_t& place, int& takenPort);
  // A source as NodeScratch::scanSource keeps it, and back.
  static constexpr std::uint16_t kNoSource = 0xFFFF;
  bool encodeSource(std::uint32_t place, int port, std::uint16_t& source) const;
  std::int32_t valueAt(std::uint16_t source) const;

  const Cell* cell_ = nullptr;
  const Node* node_ = nullptr;
  bool blockReady_ = false;
  bool candidatesReady_ = false;

  // The block in search order, as the filter sees it: centres and each
  // node's part of the bound on the centre distance (see port_scanner.cpp),
  // in separate arrays so that the filter runs without branches, with room
  // for lanes::kPadding more entries (lanes.h).
  std::vector<double> blockX_;
  std::vector<double> blockY_;
  std::vector<double> blockReach_;
  std::vector<Node*> blockNodes_;
  std::size_t blockCount_ = 0;
  // Where each neighbour's nodes begin in the block (blockFirst_[9] is the
  // end), to turn a block place into a neighbour and slot.
  std::array<std::uint32_t, 10> blockFirst_{};
  // Whether the scans of this cell keep and use sources.
  bool remember_ = false;
  // The current node's candidates: their places in the block, in order.
  std::vector<std::uint32_t> candidates_;
  std::size_t candidateCount_ = 0;
  // Those of one scan that are near its port point.
  std::vector<std::uint32_t> near_;
  // Whether the scans may pass over candidates far from their port point
  // (not when the node's own bound is not finite).
  bool filtering_ = false;
};

}  // namespace vendrel
