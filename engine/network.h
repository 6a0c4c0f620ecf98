#pragma once
// The simulated world of one document: nodes filed in a lazily created grid
// of square cells, the iteration counter, and the queue of nodes made during
// the current logic pass.
//
// Every pass, the dump and animation writers and the renderer walk `cells` in
// creation order and each cell's slots in order. `cellIndex` serves lookups
// only and is never iterated.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cell.h"
#include "engine/cell_index.h"
#include "engine/cell_list.h"
#include "engine/cell_parts.h"
#include "engine/cell_store.h"
#include "engine/contact_block.h"
#include "engine/contact_pairs.h"
#include "engine/input_prescan.h"
#include "engine/node.h"
#include "engine/node_store.h"
#include "engine/pass_context.h"
#include "engine/port_scanner.h"
#include "engine/shared_moves.h"
#include "engine/worker_pool.h"

namespace vendrel {

class Network {
 public:
  Network(double cellWidth = 32.0, double cellHeight = 32.0);
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // Networks of this many nodes or more share the work of an iteration among
  // their threads; below it, handing work over would cost more than it saves.
  static constexpr std::size_t kParallelFromNodes = 4096;
  // Threads that work on each iteration, the calling one included (0 counts
  // as 1), from networks of `fromNodes` nodes up; one unless set. Results
  // are the same, bit for bit, for every setting; the threads start when
  // first needed.
  void setThreads(unsigned threads, std::size_t fromNodes = kParallelFromNodes);
  unsigned threads() const { return threads_; }

  std::uint32_t iteration = 0;
  const double cellWidth;
  const double cellHeight;

  const CellList& cells() const { return cells_; }
  const std::vector<Node*>& pending() const { return pending_; }
  std::size_t nodeCount() const;  // nodes in cells (pending excluded)
  // The memory that holds the node and cell records, apart from the heap:
  // the pages of their blocks that records have reached.
  std::size_t storeBytes() const { return store_.residentBytes() + cellStore_.residentBytes(); }
  // The bytes that the force pass on several threads keeps for the pushes
  // it records (ContactPairs), between iterations.
  std::size_t forcePassRecordBytes() const { return contactPairs_.recordBytes(); }

  // Key of the cell that contains (x, y); saturates at the int32 bounds.
  CellKey keyOf(double x, double y) const;

  // What lets a picture of part of the plane visit only the cells there.
  // Every node lies within the bounds of the cell that holds it (give or
  // take rounding at the edges), unless the last move pass left strays
  // (move_sweep.h); and no node's size is larger in magnitude than
  // largestSize() (infinity once a size was not a number).
  bool nodesWithinTheirCells() const { return lastMoves_.strays == 0; }
  double largestSize() const { return largestSize_; }

  Cell* cellAt(double x, double y, bool create);
  // cellAt(x, y, true) for a point near `from`, through its neighbour links.
  Cell* cellNear(Cell& from, double x, double y);
  // Which cells of the 3x3 block around `cell` may hold a node whose centre
  // lies within `radius` of (x, y), as a mask for Cell::nearestNode: those
  // that lie near enough while every node is within its cell, else all.
  unsigned blockCellsNear(const Cell& cell, double x, double y, double radius) const;
  Cell* findCell(CellKey key);  // touches the cell it finds
  Cell* createCell(double x, double y);
  Cell* createCell(CellKey key);
  void removeCell(Cell* cell);  // unlinks and unindexes; the caller drops it

  // Files a copy of `node` in the cell that holds its position and returns the
  // stored node, which the network owns from now on.
  Node* addNode(const Node& node);
  // Queues a node made during the logic pass; returns the pending count.
  std::size_t queueNode(const Node& node);
  void placePending();

  // Edits from outside the passes (an editor's, network_edits.cpp). Each
  // has an exact inverse: undoing a series of them in reverse order gives
  // back the same network, node for node and slot for slot, so that its dump
  // is the same to the byte. A place is the cell key of a node and its slot
  // there; slot -1 (or one past the end) means the end.
  struct NodePlace {
    CellKey cell;
    int slot = -1;
  };
  // Where `node` is filed; slot -1 when no cell holds it.
  NodePlace placeOf(const Node& node) const;
  // Files a copy of `node` at `slot` of the cell of its centre (the node in
  // that slot goes to the end) and returns the stored node.
  Node* addNodeAt(const Node& node, int slot);
  // Takes the node out of its cell (its last slot moves in), unlinks it from
  // its partners and frees it; returns where it was.
  NodePlace removeNode(Node* node);
  // Puts the centre at (x, y), refiling the node at `slot` of the cell of
  // its new centre when that is another cell; returns where it was. Links
  // stay.
  NodePlace moveNode(Node* node, double x, double y, int slot = -1);
  // Tells the network that a node's size has been set from outside.
  void noteResized(const Node& node) { noteSize(node.size); }

  Node* nodeAt(double x, double y, double radius, const Node* exclude);
  void removeInRect(double x1, double y1, double x2, double y2);
  void sweepCells();

  // Unlinks the node from its partners and frees it.
  void destroyNode(Node* node);

  // Tells the network that nodes have turned other than in the move pass
  // (as a change file turns them), which the marks of cells at rest do not
  // see: they are all dropped (Cell::scansStill).
  void forgetMarks();

  // The shortcuts for cells at rest (Cell::contactsKnownNone,
  // Cell::scansStill) are taken while at least a quarter of the cells that
  // hold nodes stood still in each of the last two move passes; in a busy
  // network their upkeep would cost more than they save. Either way the
  // results are the same, bit for bit. They can be turned off (for
  // comparisons).
  void allowRestShortcuts(bool allowed);
  // The generation of the marks in use: 0 while the shortcuts are not taken.
  std::uint8_t markGeneration() const { return markGeneration_; }

  // A step of dx (-1, 0, +1) from key coordinate c, or 0 where the step would
  // leave the int32 key range (nodes beyond it stay in the edge cell).
  static int clampStep(std::int32_t c, int dx);

  // One iteration: the move, force, logic and latch passes in that order.
  void iterate();
  void movePass();
  void forcePass();
  void logicPass();
  // Latches every node. iterate() latches only the nodes whose signals the
  // logic pass changed, which is the same.
  void latchPass();

  // What is wrong with the network's structure, or an empty string when
  // nothing is (network_check.cpp): every cell holds nodes whose centres it
  // owns, but for those that a move left outside and counted
  // (nodesWithinTheirCells), and no node is in two cells or in none;
  // neighbour links mirror each other and the index; the index mirrors the
  // cell list; every link leads to a node of the network that links back
  // through the same ports; no size exceeds largestSize(); every node's
  // cached sine and cosine are its heading's. Between
  // iterations, a network whose every change went through the engine has
  // none of these faults. A build with VENDREL_CHECK_ITERATIONS checks after
  // every iteration and aborts on a fault.
  std::string check() const;

 private:
  // Ends an iteration: counts it and, in a checking build, checks it.
  void endIteration();
  // The settings and buffers of passes that run now (PassContext); the move
  // pass's choice of the shortcuts for cells at rest comes first.
  PassContext passContext(Damping damping);
  void movePass(const PassContext& pass);
  void forcePass(const PassContext& pass);
  void logicPass(const PassContext& pass);
  // The pool for this iteration, or null to work on the calling thread alone.
  WorkerPool* workers();
  void splitCells();
  // The logic pass's steps over the cells [first, end) of `cells`, reading
  // the inputs scanned ahead from `scans` (as many threads scan them) or
  // scanning them at the step (ScanAtStep, one thread).
  template <typename Cells, typename Scans>
  void stepCells(const Cells& cells, std::size_t first, std::size_t end, const PassContext& pass, Scans scans);
  // Steps one node of `cell` and notes it if its signals are to change.
  void stepNode(Node& node, Cell& cell, PortScanner& scanner, ScannedPorts scanned);
  // Latches the nodes noted by the last logic pass.
  void latchChanged();

  NodeStore store_;
  // Before the cells, which hand themselves back to it as they go.
  CellStore cellStore_;
  CellList cells_;
  CellIndex cellIndex_{cellStore_};
  std::vector<Node*> pending_;
  // The nodes whose next signals differ from their signals after their
  // steps: few, as most signals hold from one iteration to the next, so the
  // latch need not walk every node.
  std::vector<Node*> changedSignals_;
  // Kept between passes for their buffers.
  PassScratch scratch_;
  // The marks of cells at rest: the generation in use (0: none) and the
  // last one handed out. What the last move pass saw also tells
  // nodesWithinTheirCells().
  void chooseRestShortcuts();
  void startMarkGeneration();
  std::uint8_t markGeneration_ = 0;
  std::uint8_t lastMarkGeneration_ = 0;
  bool restShortcutsAllowed_ = true;
  MoveTally lastMoves_;
  int stillPasses_ = 0;  // move passes in a row that found the network at rest (up to 2)
  CellParts parts_;
  // Whether parts_ is the force pass's split of this iteration, which the
  // logic and latch passes share: nodes change cells only in the move pass
  // and (appended, at the end of the logic pass) in placePending, or when
  // added or destroyed from outside.
  bool partsCurrent_ = false;
  // Whether every cell that parts_ covers is still there, in its place: the
  // move pass shares any split until the sweep drops cells.
  bool partsCoverCells_ = false;
  SharedMoves sharedMoves_;
  // See largestSize().
  double largestSize_ = 0;
  void noteSize(double size);
  InputPrescan prescan_;
  std::vector<Cell*> partCells_;  // the cells as the logic pass's parts split them
  ContactPairs contactPairs_;
  unsigned threads_ = 1;
  std::size_t parallelFromNodes_ = kParallelFromNodes;
  // Made on first use; last, so that its threads are joined before anything
  // they work on goes.
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace vendrel
