#include "engine/cell.h"

#include <atomic>
#include <cstdint>

#include "engine/node.h"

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

}  // namespace vendrel
