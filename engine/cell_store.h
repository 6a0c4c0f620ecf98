#pragma once
// Storage for the cells of one network, in blocks like the nodes: a
// cell is visited in every pass, and cells made one after another (as a
// file is read, row after row) lie next to each other in memory. Freed
// records are reused last-freed first. The network's CellList owns the
// cells and hands them back.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cell.h"
#include "engine/store_blocks.h"
#include "engine/store_region.h"

namespace vendrel {

class CellStore {
 public:
  CellStore() = default;
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;

  std::size_t residentBytes() const { return blocks_.residentBytes(); }

  // The store must outlive every cell it makes; each goes back through
  // destroy().
  Cell* create(CellKey key);
  void destroy(Cell* cell);

  // A cell's place among the store's records, and back: a 32-bit number
  // for what refers to many cells (the cell index).
  std::uint32_t numberOf(const Cell* cell) const {
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const std::byte*>(cell) - region_.base());
    return static_cast<std::uint32_t>(offset / sizeof(Cell));
  }
  Cell* cellNumbered(std::uint32_t number) const {
    return reinterpret_cast<Cell*>(region_.base() + std::size_t{number} * sizeof(Cell));
  }

 private:
  // All cells in one region, so that they can keep their neighbours as
  // offsets; before the blocks, which it outlives.
  StoreRegion region_;
  BlockList blocks_{sizeof(Cell), &region_};
  std::vector<Cell*> free_;
};

}  // namespace vendrel
