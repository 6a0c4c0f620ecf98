#pragma once
// The cells of a network in creation order, the order of every walk over
// them. The list owns its cells: it hands each back to the store when it
// drops it, and the rest when it goes; a cell costs it one pointer.

#include <cstddef>
#include <vector>

#include "engine/cell.h"
#include "engine/cell_store.h"

namespace vendrel {

class CellList {
 public:
  // The store must outlive the list.
  explicit CellList(CellStore& store) : store_(&store) {}
  CellList(const CellList&) = delete;
  CellList& operator=(const CellList&) = delete;
  ~CellList() {
    for (Cell* cell : cells_) store_->destroy(cell);
  }

  std::size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }
  Cell* operator[](std::size_t i) const { return cells_[i]; }
  Cell* back() const { return cells_.back(); }
  auto begin() const { return cells_.begin(); }
  auto end() const { return cells_.end(); }

  // Makes a cell at the end of the list.
  Cell* make(CellKey key) {
    // Room first, so that a failure of either leaves nothing behind.
    cells_.push_back(nullptr);
    try {
      cells_.back() = store_->create(key);
    } catch (...) {
      cells_.pop_back();
      throw;
    }
    return cells_.back();
  }

  // Keeps, in order, the cells for which keep(cell) is true, and hands the
  // others back to the store.
  template <typename Keep>
  void keepOnly(Keep keep) {
    std::size_t kept = 0;
    for (Cell* cell : cells_) {
      if (keep(cell)) {
        cells_[kept++] = cell;
      } else {
        store_->destroy(cell);
      }
    }
    cells_.resize(kept);
  }

 private:
  CellStore* store_;
  std::vector<Cell*> cells_;
};

}  // namespace vendrel
