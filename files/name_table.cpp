#include "files/name_table.h"

#include <functional>

namespace vendrel {

namespace {
std::uint64_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
}  // namespace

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
  if (2 * (used_ + 1) > slots_.size()) grow();
  const std::uint64_t hash = hashOf(name);
  Slot& s = slots_[slotOf(name, hash)];
  if (s.name == nullptr) {
    // An empty name still needs a non-null pointer to mark the slot as taken.
    s = {hash, name.data() != nullptr ? name.data() : "", name.size(), node};
    ++used_;
  } else {
    s.node = node;
  }
}

Node* NameTable::find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  return slots_[slotOf(name, hashOf(name))].node;
}

}  // namespace vendrel
