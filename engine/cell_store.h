#pragma once
// Storage for the cells of one network, in blocks like the nodes: a
// cell is visited in every pass, and cells made one after another (as a
// file is read, row after row) lie next to each other in memory. Freed
// records are reused last-freed first. Cells are owned through CellStore::Owned,
// which hands them back to the store.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/cell.h"
#include "engine/store_blocks.h"
#include "engine/store_region.h"

namespace vendrel {

class CellStore {
 public:
  struct Release {
    CellStore* store = nullptr;
    void operator()(Cell* cell) const { store->destroy(cell); }
  };
  using Owned = std::unique_ptr<Cell, Release>;

  CellStore() = default;
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;

  std::size_t residentBytes() const { return blocks_.residentBytes(); }

  // The store must outlive every cell it makes.
  Owned create(CellKey key);

 private:
  void destroy(Cell* cell);

  // All cells in one region, so that they can keep their neighbours as
  // offsets; before the blocks, which it outlives.
  StoreRegion region_;
  BlockList blocks_{sizeof(Cell), &region_};
  std::vector<Cell*> free_;
};

// The cells of a network in creation order.
using CellList = std::vector<CellStore::Owned>;

}  // namespace vendrel
