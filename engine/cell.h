#pragma once
// One square of the grid that indexes nodes by position.
//
// neighbour(3*dx + dy + 4) is the cell displaced by (dx, dy); index 4 is the
// cell itself. Links are kept in pairs: if A lists B at k, B lists A at 8 - k.
// The record is one cache line: neighbours are kept as offsets from the
// cell, as all cells of a network lie in one StoreRegion, and the origin is
// worked out from the key.
// Slots are appended at the end and removed by moving the last slot in; that
// order is the order of all per-node work, so it is part of the behaviour.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/slot_list.h"

namespace vendrel {

struct ContactBlock;
class Network;
class Node;
struct PassContext;
class TurnedHeadings;

struct CellKey {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend auto operator<=>(const CellKey&, const CellKey&) = default;
};

// What the move pass counts, cell by cell (Cell::moveNodes).
struct MoveTally {
  std::size_t strays = 0;         // nodes beyond the cell next to theirs
  std::size_t occupiedCells = 0;  // cells that held nodes
  std::size_t stillCells = 0;     // of those, cells none of whose nodes moved, turned or left
  void add(const MoveTally& other) {
    strays += other.strays;
    occupiedCells += other.occupiedCells;
    stillCells += other.stillCells;
  }
};

class alignas(64) Cell {
 public:
  explicit Cell(CellKey key) : key(key) { neighbourOffsets_.fill(kNoNeighbour); }
  // Neighbours are kept relative to the record, which therefore never moves.
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;

  CellKey key;
  SlotList nodes;  // grows past the classic 12 slots when crowded
  bool touched = true;

  // Shortcuts for cells at rest. While the network keeps marks (a non-zero
  // mark generation, Network::iterate), a cell may be marked:
  // - as known to give no contact: its contact loop (sweepForces) gave no
  //   impulse the last time it ran, and no node of the cell or of its
  //   forward neighbours has moved (to the bit), come or gone since; the
  //   loop would give none again, so the force pass passes it over;
  // - as still for scans: the scanner marks it when it first scans in it,
  //   clearing the nodes' old scan sources (NodeScratch::scanSource), and no node
  //   of its 3 by 3 block has moved or turned (to the bit), come or gone
  //   since; every search would take the same port again.
  // A mark counts only under the generation that set it, so a new
  // generation drops every mark at once. In a network at rest, such as a
  // settled circuit, most cells keep their marks.
  bool contactsKnownNone(std::uint8_t generation) const {
    return generation != 0 && contactMark_ == generation;
  }
  void noteContacts(std::uint8_t generation, bool none) { contactMark_ = none ? generation : 0; }
  bool scansStill(std::uint8_t generation) const { return generation != 0 && scanMark_ == generation; }
  void markScansStill(std::uint8_t generation) { scanMark_ = generation; }
  void clearMarks() {
    contactMark_ = 0;
    scanMark_ = 0;
  }
  // What a change to this cell's nodes does to the marks around it: a turn
  // clears the scan marks of the cell and its eight neighbours (whose
  // blocks hold it); a move, or a node coming or going, also clears
  // (`contactsToo`) the contact marks of the cell and of the neighbours for
  // which it is a forward one. Cells that move their nodes at once, on
  // several threads, may clear the same neighbour's marks at once.
  void forgetMarks(bool contactsToo);

  Cell* neighbour(std::size_t k) const { return at(neighbourOffsets_[k]); }
  void setNeighbour(std::size_t k, Cell* cell) { neighbourOffsets_[k] = offsetOf(cell); }

  // Neighbour k as the logic pass's scanning threads see it: a step on
  // another thread may meanwhile make a cell next to this one (an empty one,
  // until the pass ends) and link it in with linkNeighbour.
  Cell* neighbourNow(std::size_t k) const {
    return at(std::atomic_ref<std::int32_t>(const_cast<std::int32_t&>(neighbourOffsets_[k]))
                  .load(std::memory_order_acquire));
  }
  void linkNeighbour(std::size_t k, Cell* cell) {
    std::atomic_ref<std::int32_t>(neighbourOffsets_[k]).store(offsetOf(cell), std::memory_order_release);
  }

  // The corner of the cell with the least coordinates, as the network made
  // it: key times the cell's width and height.
  double originX(double cellWidth) const { return key.cx * cellWidth; }
  double originY(double cellHeight) const { return key.cy * cellHeight; }

  int nodeCount() const { return static_cast<int>(nodes.size()); }

  void append(Node* node) {
    nodes.push_back(node);
    touched = true;
    forgetMarks(true);
  }
  // Moves the last slot into `slot`.
  void removeSlot(int slot);

  // Nearest node centre strictly within radius in the 3x3 block, first met
  // wins ties; `exclude` may be null.
  Node* nearestNode(double x, double y, double radius, const Node* exclude) const;
  // The same search over the neighbours k whose bit (1 << k) is set in
  // `cells`: the result is the same when the others can hold no node within
  // the radius (Network::blockCellsNear).
  Node* nearestNode(double x, double y, double radius, const Node* exclude, unsigned cells) const;
  static constexpr unsigned kWholeBlock = 0x1FF;

  // Latched signal of the nearest port point within radius (inclusive) in the
  // 3x3 block, later wins ties; 0 when none.
  std::int32_t portSignalNear(double x, double y, double radius, const Node* exclude) const;

  // Asks the processor to start fetching this cell's nodes, so that they
  // are at hand when a walk over the cells reaches it (a hint only): every
  // line of their records, or all but the last, which holds only the links
  // (see Node) that the move pass, the damping and the latch never read.
  enum class NodeLines { all, withoutLinks };
  void prefetchNodes(NodeLines lines = NodeLines::all) const;

  // The move pass's rule for this cell (move_sweep.h), in two halves, so
  // that the nodes of many cells can be moved at once. moveNodes moves the
  // nodes, notes in each leaver where it goes (NodeScratch::refileTo) and
  // adds to `tally`; it touches nothing outside this cell and its nodes but,
  // when the pass forgets marks, the marks of its neighbours, and returns
  // whether any node leaves. The sines and cosines of the headings that
  // changed are left to `turned`, which refreshes them in groups.
  // handOnLeavers then hands the leavers on; a cell without leavers needs no
  // second half.
  bool moveNodes(const PassContext& pass, double cellWidth, double cellHeight, MoveTally& tally,
                 TurnedHeadings& turned);
  void handOnLeavers(Network& network);
  // Both halves at once for this cell alone, in the iteration under way,
  // clearing the marks that the moves make wrong (forgetMarks); returns what
  // it counted.
  MoveTally rehome(Network& network);

  // The force pass's rule for this cell alone (sweepForces, force_sweep.h):
  // the contacts of each node, in slot order, with the nodes after it in
  // this cell and every node of the four forward neighbours, then its link
  // forces, given at once; with the caller's buffers, no marks of cells at
  // rest, and the damping left to the caller.
  void applyContacts(ContactBlock& block);

 private:
  // An offset in records that no two cells of one region are apart.
  static constexpr std::int32_t kNoNeighbour = std::numeric_limits<std::int32_t>::min();

  Cell* at(std::int32_t offset) const {
    if (offset == kNoNeighbour) return nullptr;
    const std::uintptr_t self = reinterpret_cast<std::uintptr_t>(this);
    return reinterpret_cast<Cell*>(self + static_cast<std::uintptr_t>(static_cast<std::intptr_t>(offset) *
                                                                        static_cast<std::intptr_t>(sizeof(Cell))));
  }
  std::int32_t offsetOf(const Cell* cell) const {
    if (cell == nullptr) return kNoNeighbour;
    const auto apart = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(cell) -
                                                  reinterpret_cast<std::uintptr_t>(this));
    return static_cast<std::int32_t>(apart / static_cast<std::intptr_t>(sizeof(Cell)));
  }

  // Hands the node in `slot` on to neighbour k, making that cell if need be.
  void handOn(Network& network, int slot, int k);

  std::uint8_t contactMark_ = 0;  // a mark generation, or 0
  std::uint8_t scanMark_ = 0;
  std::array<std::int32_t, 9> neighbourOffsets_;
};

static_assert(sizeof(Cell) == 64, "a cell record is one cache line");

}  // namespace vendrel
