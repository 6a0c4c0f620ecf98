#pragma once
// The nodes of an input script by name: an open-addressing hash table of
// views into the script's text, so that a million names cost one flat array
// rather than a million small allocations. The text must outlive the table.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vendrel {

class Node;

class NameTable {
 public:
  // Binds `name` to `node` (which may be null), replacing any earlier binding.
  void bind(std::string_view name, Node* node);
  // The node bound to `name`, or null.
  Node* find(std::string_view name) const;

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const char* name = nullptr;  // null: an empty slot
    std::size_t size = 0;
    Node* node = nullptr;
  };

  std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two, at most half full
  std::size_t used_ = 0;
};

}  // namespace vendrel
