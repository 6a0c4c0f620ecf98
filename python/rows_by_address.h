#pragma once
// The row of each node of a table, found by the node's address: for every
// 2 MiB of addresses that holds nodes, an array of rows with one entry per
// 64 bytes (a node begins on a 64-byte boundary). Nodes made one after
// another lie next to each other, and so do most of the nodes a walk meets
// one after another and the two ends of most links: lookups land near the
// ones before, unlike those of a hash table, which spreads them over all of
// its memory.
//
// The arrays are made first, on one thread (prepare); then several threads
// may add and find rows at once, each through a Cursor of its own, as long
// as no two add the same node.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/node.h"

namespace vendrel::python {

class RowsByAddress {
 public:
  // Makes room for the row of `node`.
  void prepare(const Node* node);

  class Cursor {
   public:
    explicit Cursor(const RowsByAddress& table) : table_(&table) {}
    // `node` must have been prepared.
    void add(const Node* node, std::int32_t row) { rowsOf(address(node))[slot(address(node))] = row; }
    // The row of a node added before; -1 for any other.
    std::int32_t find(const Node* node) {
      const std::int32_t* rows = rowsOf(address(node));
      return rows == nullptr ? -1 : rows[slot(address(node))];
    }

   private:
    std::int32_t* rowsOf(std::uintptr_t address);
    const RowsByAddress* table_;
    std::uintptr_t lastChunk_ = 0;
    std::int32_t* lastRows_ = nullptr;
  };

 private:
  static constexpr unsigned kChunkBits = 21;
  static constexpr unsigned kAlignmentBits = 6;
  static constexpr std::size_t kSlots = std::size_t{1} << (kChunkBits - kAlignmentBits);
  static_assert(alignof(Node) >= (1u << kAlignmentBits));

  static std::uintptr_t address(const Node* node) { return reinterpret_cast<std::uintptr_t>(node); }
  static std::size_t slot(std::uintptr_t address) {
    return (address & ((std::uintptr_t{1} << kChunkBits) - 1)) >> kAlignmentBits;
  }

  std::unordered_map<std::uintptr_t, std::unique_ptr<std::int32_t[]>> chunks_;
  std::uintptr_t lastPrepared_ = 0;
  bool prepared_ = false;
};

}  // namespace vendrel::python
