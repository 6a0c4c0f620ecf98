#include "engine/cell_store.h"

#include <new>

#include <sanitizer/asan_interface.h>

namespace vendrel {

// As in the node store, a freed record is poisoned under AddressSanitizer
// until it is reused.

Cell* CellStore::create(CellKey key) {
  void* slot = nullptr;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Cell));
  } else {
    slot = blocks_.nextRecord();
  }
  return new (slot) Cell(key);
}

void CellStore::destroy(Cell* cell) {
  cell->~Cell();
  ASAN_POISON_MEMORY_REGION(cell, sizeof(Cell));
  free_.push_back(cell);
}

}  // namespace vendrel
