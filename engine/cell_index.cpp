#include "engine/cell_index.h"

namespace vendrel {

namespace {
constexpr std::size_t kFirstCapacity = 64;
}  // namespace

std::size_t CellIndex::home(CellKey key) const {
  const std::uint64_t packed =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.cx)) << 32 | static_cast<std::uint32_t>(key.cy);
  // Fibonacci hashing: the high bits of the product depend on every bit of the key.
  return static_cast<std::size_t>((packed * 0x9e3779b97f4a7c15ull) >> shift_);
}

Cell* CellIndex::find(CellKey key) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home(key);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.cell == 0) return nullptr;
    if (slot.key == key) return store_->cellNumbered(slot.cell - 1);
  }
}

void CellIndex::insert(CellKey key, Cell* cell) { place({key, store_->numberOf(cell) + 1}); }

void CellIndex::place(const Slot& entry) {
  // At most half full, so that probe runs stay short.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(entry.key);
  while (slots_[i].cell != 0) i = (i + 1) & mask;
  slots_[i] = entry;
  ++size_;
}

void CellIndex::erase(CellKey key) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(key);
  while (true) {
    if (slots_[i].cell == 0) return;
    if (slots_[i].key == key) break;
    i = (i + 1) & mask;
  }
  // Backward shift: move later entries of the run into the hole wherever
  // their home allows, so that no lookup ever stops short of its key.
  std::size_t hole = i;
  for (std::size_t j = (hole + 1) & mask; slots_[j].cell != 0; j = (j + 1) & mask) {
    const std::size_t h = home(slots_[j].key);
    // Entry j may fill the hole if its home is not within (hole, j].
    const bool homeBetween = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
    if (!homeBetween) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = {};
  --size_;
}

void CellIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  const std::size_t capacity = old.empty() ? kFirstCapacity : old.size() * 2;
  slots_.assign(capacity, Slot{});
  shift_ = 64;
  for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
  size_ = 0;
  for (const Slot& slot : old) {
    if (slot.cell != 0) place(slot);
  }
}

}  // namespace vendrel
