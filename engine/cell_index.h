#pragma once
// The lookup from cell keys to cells: an open-addressing hash table with
// linear probing. It serves lookups only and is never iterated, so its order
// plays no part in any result. It holds the cells of one store, by their
// numbers there: 12 bytes a slot.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cell.h"
#include "engine/cell_store.h"

namespace vendrel {

class CellIndex {
 public:
  // The store must outlive the index; every cell inserted is one of its.
  explicit CellIndex(const CellStore& store) : store_(&store) {}

  Cell* find(CellKey key) const;
  // The key must not be present.
  void insert(CellKey key, Cell* cell);
  // Removes the key if present.
  void erase(CellKey key);

  std::size_t size() const { return size_; }

 private:
  struct Slot {
    CellKey key;
    std::uint32_t cell = 0;  // the cell's number in the store plus 1; 0: empty slot
  };

  std::size_t home(CellKey key) const;
  void grow();
  // Puts an entry in the first empty slot from its home (growing first if
  // need be).
  void place(const Slot& entry);

  const CellStore* store_;
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  int shift_ = 64;  // 64 - log2(slots_.size())
};

}  // namespace vendrel
