#pragma once
// The lookup from cell keys to cells: an open-addressing hash table with
// linear probing. It serves lookups only and is never iterated, so its order
// plays no part in any result.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cell.h"

namespace vendrel {

class CellIndex {
 public:
  Cell* find(CellKey key) const;
  // The key must not be present.
  void insert(CellKey key, Cell* cell);
  // Removes the key if present.
  void erase(CellKey key);

  std::size_t size() const { return size_; }

 private:
  struct Slot {
    CellKey key;
    Cell* cell = nullptr;  // null: empty slot
  };

  std::size_t home(CellKey key) const;
  void grow();

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  int shift_ = 64;  // 64 - log2(slots_.size())
};

}  // namespace vendrel
