#include "engine/cell.h"

#include <atomic>
#include <cstdint>
#include <utility>

#include "engine/network.h"
#include "engine/node.h"
#include "engine/pass_context.h"

namespace vendrel {

namespace {
// Clears a mark of another cell, which a thread moving that cell's nodes
// may clear at the same time; read first, as most marks of a busy network
// are clear already and the line then stays clean.
void clearMark(std::uint8_t& mark) {
  std::atomic_ref<std::uint8_t> ref(mark);
  if (ref.load(std::memory_order_relaxed) != 0) ref.store(0, std::memory_order_relaxed);
}
}  // namespace

void Cell::forgetMarks(bool contactsToo) {
  for (std::size_t k = 0; k < 9; ++k) {
    if (Cell* cell = neighbour(k)) {
      // Neighbours 0 to 3, at (-1, -1), (-1, 0), (-1, +1) and (0, -1), have
      // this cell among their forward neighbours (contact.cpp).
      if (contactsToo && k <= 4) clearMark(cell->contactMark_);
      clearMark(cell->scanMark_);
    }
  }
}

void Cell::removeSlot(int slot) {
  forgetMarks(true);
  nodes[static_cast<std::size_t>(slot)] = nodes.back();
  nodes.pop_back();
  // A network that spreads out leaves most of its cells empty, and keeps
  // them while nodes pass through or probes touch them: their slot arrays
  // go until a node comes.
  if (nodes.empty()) nodes.release();
}

Node* Cell::nearestNode(double x, double y, double radius, const Node* exclude) const {
  return nearestNode(x, y, radius, exclude, kWholeBlock);
}

Node* Cell::nearestNode(double x, double y, double radius, const Node* exclude, unsigned cells) const {
  double best = radius * radius;
  Node* result = nullptr;
  for (std::size_t k = 0; k < 9; ++k) {
    if ((cells >> k & 1U) == 0) continue;
    const Cell* cell = neighbour(k);
    if (cell == nullptr) continue;
    for (Node* node : cell->nodes) {
      if (node == exclude) continue;
      const double d2 = (x - node->x) * (x - node->x) + (y - node->y) * (y - node->y);
      if (d2 < best) {
        result = node;
        best = d2;
      }
    }
  }
  return result;
}

std::int32_t Cell::portSignalNear(double x, double y, double radius, const Node* exclude) const {
  double best = radius * radius;
  std::int32_t value = 0;
  for (std::size_t k = 0; k < 9; ++k) {
    const Cell* cell = neighbour(k);
    if (cell == nullptr) continue;
    for (const Node* node : cell->nodes) {
      if (node == exclude) continue;
      for (int port = 0; port < 4; ++port) {
        const PortVector p = node->portPoint(port);
        const double d2 = (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
        if (d2 <= best) {
          value = node->signal[static_cast<std::size_t>(port)];
          best = d2;
        }
      }
    }
  }
  return value;
}

void Cell::prefetchNodes(NodeLines lines) const {
  for (const Node* node : nodes) {
    const char* record = reinterpret_cast<const char*>(node);
    __builtin_prefetch(record);
    __builtin_prefetch(record + 64);
    if (lines == NodeLines::all) __builtin_prefetch(record + 128);
  }
}

namespace {
int stepOut(double v, double origin, double width) {
  return (v >= origin + width ? 1 : 0) - (v < origin ? 1 : 0);
}
// Whether a coordinate lies beyond the cell next to [origin, origin + width):
// stepOut hands such a node to that cell, which does not hold it either.
bool beyondNextCell(double v, double origin, double width) {
  return v >= origin + 2 * width || v < origin - width;
}
}  // namespace

MoveTally Cell::rehome(Network& network) {
  PassContext pass;
  pass.iteration = network.iteration;
  pass.forgetMarks = true;
  MoveTally tally;
  rehome(network, pass, tally);
  return tally;
}

void Cell::rehome(Network& network, const PassContext& pass, MoveTally& tally) {
  // A node's move depends on that node alone, so moving them all before
  // handing any on gives the same result as one walk that does both.
  if (moveNodes(pass, network.cellWidth, network.cellHeight, tally)) handOnLeavers(network);
}

bool Cell::moveNodes(const PassContext& pass, double cellWidth, double cellHeight, MoveTally& tally) {
  bool leavers = false;
  const double left = originX(cellWidth);
  const double bottom = originY(cellHeight);
  bool moved = false;
  bool turned = false;
  for (Node* node : nodes) {
    bool shifted = false;
    bool turnedNow = false;
    if (!node->move(pass.iteration, shifted, turnedNow)) continue;
    moved = moved || shifted;
    turned = turned || turnedNow;
    const int dx = Network::clampStep(key.cx, stepOut(node->x, left, cellWidth));
    const int dy = Network::clampStep(key.cy, stepOut(node->y, bottom, cellHeight));
    node->scratch.refileTo = static_cast<std::int8_t>(3 * dx + dy + 4);
    leavers = leavers || node->scratch.refileTo != 4;
    tally.strays += static_cast<std::size_t>(beyondNextCell(node->x, left, cellWidth) ||
                                       beyondNextCell(node->y, bottom, cellHeight));
  }
  // A cell that still has nodes when it is done is touched; one without
  // leavers keeps all of its nodes.
  if (!leavers && !nodes.empty()) touched = true;
  if (!nodes.empty()) {
    ++tally.occupiedCells;
    tally.stillCells += moved || turned || leavers ? 0 : 1;
  }
  if (!pass.forgetMarks) return leavers;
  if (moved || turned) forgetMarks(moved);
  return leavers;
}

void Cell::handOnLeavers(Network& network) {
  // Slot by slot, the moved-in last slot checked next; a node handed on to a
  // cell later in the walk is met again there and stays.
  int s = 0;
  while (s < nodeCount()) {
    const int k = std::exchange(nodes[static_cast<std::size_t>(s)]->scratch.refileTo, std::int8_t{4});
    if (k == 4) {
      ++s;
      continue;
    }
    handOn(network, s, k);
  }
  if (!nodes.empty()) touched = true;
}

void Cell::handOn(Network& network, int slot, int k) {
  Node* node = nodes[static_cast<std::size_t>(slot)];
  Cell* target = neighbour(static_cast<std::size_t>(k));
  if (target == nullptr) {
    target = network.createCell(CellKey{key.cx + (k / 3 - 1), key.cy + (k % 3 - 1)});
  }
  target->append(node);
  removeSlot(slot);
}

}  // namespace vendrel
