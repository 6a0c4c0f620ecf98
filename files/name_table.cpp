/*
 * Maps script names to nodes in a linear-probing hash table whose slot count is a power of two.
 * bind grows the table before an insert could make it more than half full, so every probe run
 * reaches an empty slot and ends. Each name is copied once, by keep, into shared blocks that live
 * as long as the table.
 */
#include "files/name_table.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace vendrel {

namespace {
constexpr std::size_t kBlockBytes = 256 * 1024;

std::uint64_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
}  // namespace

const char* NameTable::keep(std::string_view name) {
  // An empty name still needs a non-null pointer to mark its slot as taken.
  if (name.empty()) return "";
  // If the name does not fit, a new block is started and the old block's remaining bytes go
  // unused. For example, with 300 bytes left and a 400-byte name, a new 256 KiB block is made.
  if (name.size() > blockRoom_) {
    blockRoom_ = std::max(kBlockBytes, name.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockRoom_));
    blockNext_ = blocks_.back().get();
  }
  char* const kept = blockNext_;
  std::memcpy(kept, name.data(), name.size());
  blockNext_ += name.size();
  blockRoom_ -= name.size();
  return kept;
}

// The slot holding `name`, or the empty slot where it would go.
std::size_t NameTable::slotOf(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
    const Slot& s = slots_[slot];
    if (s.name == nullptr || (s.hash == hash && std::string_view(s.name, s.size) == name)) return slot;
  }
}

void NameTable::grow() {
  std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
  old.swap(slots_);
  for (const Slot& s : old) {
    if (s.name != nullptr) slots_[slotOf(std::string_view(s.name, s.size), s.hash)] = s;
  }
}

void NameTable::bind(std::string_view name, Node* node) {
  // This check keeps the table at most half full. For example, with 64 slots and 32 used, 2 * 33 =
  // 66 > 64, so the table grows to 128 slots. The check runs even when the name is already bound.
  if (2 * (used_ + 1) > slots_.size()) grow();
  const std::uint64_t hash = hashOf(name);
  Slot& s = slots_[slotOf(name, hash)];
  if (s.name == nullptr) {
    s = {hash, keep(name), name.size(), node};
    ++used_;
  } else {
    s.node = node;
  }
}

Node* NameTable::find(std::string_view name) const {
  // With no slots, the mask in slotOf would wrap around, so an empty table answers null here.
  if (slots_.empty()) return nullptr;
  return slots_[slotOf(name, hashOf(name))].node;
}

}  // namespace vendrel
