#pragma once
// The number of each node of a dump: an open-addressing hash table keyed by
// the node's address, so that numbering a million nodes costs one flat
// array rather than a million small allocations.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vendrel {

class Node;

class NodeNumbers {
 public:
  struct Entry {
    const Node* node = nullptr;
    std::uint32_t number = 0;
  };

  NodeNumbers() = default;
  NodeNumbers(std::initializer_list<Entry> entries);

  // Room for `count` nodes without growing.
  void reserve(std::size_t count);
  // Gives `node` its number unless it has one already.
  void insert(const Node* node, std::uint32_t number);
  // The number of `node`; 0 if it has none.
  std::uint32_t find(const Node* node) const;
  std::size_t size() const { return size_; }

 private:
  std::size_t slotOf(const Node* node) const;
  void rehash(std::size_t slots);

  std::vector<Entry> slots_;  // a power of two, at most half full
  int shift_ = 64;            // 64 less the bits of a slot index
  std::size_t size_ = 0;
};

}  // namespace vendrel
