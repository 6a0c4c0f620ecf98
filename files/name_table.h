#pragma once
// The nodes of an input script by name: an open-addressing hash table whose
// names are kept one after the other in large blocks, so that a million
// names cost one flat array and a few blocks rather than a million small
// allocations.

#include <cstddef>
#include <cstdint>
#include <memory>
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
  // A lasting copy of `name`.
  const char* keep(std::string_view name);

  std::vector<Slot> slots_;  // a power of two, at most half full
  std::size_t used_ = 0;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* blockNext_ = nullptr;  // where the next name goes in the last block
  std::size_t blockRoom_ = 0;  // bytes left there
};

}  // namespace vendrel
