/*
 * A linear-probing table of node numbers in a power-of-two slot array, kept at most half full so
 * every probe meets an empty slot. insert() grows the table before it would pass half full.
 * rehash() reinserts every entry into the new array. slotOf() takes the top bits of a
 * multiplicative hash, with shift_ setting how many.
 */
#include "files/node_numbers.h"

#include <bit>

namespace vendrel {

NodeNumbers::NodeNumbers(std::initializer_list<Entry> entries) {
  reserve(entries.size());
  for (const Entry& entry : entries) insert(entry.node, entry.number);
}

void NodeNumbers::reserve(std::size_t count) {
  // For 100 nodes, 2*100+2 = 202, which rounds up to 256 slots.
  const std::size_t wanted = std::bit_ceil(2 * count + 2);
  if (wanted > slots_.size()) rehash(wanted);
}

std::size_t NodeNumbers::slotOf(const Node* node) const {
  // Addresses differ in their middle bits; a multiplicative hash gathers
  // them all into its top bits, which pick the slot.
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
  return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_);
}

void NodeNumbers::rehash(std::size_t slots) {
  std::vector<Entry> old(slots, Entry{});
  old.swap(slots_);
  // For 256 slots, 8 index bits leave a shift of 56.
  shift_ = 64 - std::countr_zero(slots);
  size_ = 0;
  for (const Entry& entry : old) {
    if (entry.node != nullptr) insert(entry.node, entry.number);
  }
}

void NodeNumbers::insert(const Node* node, std::uint32_t number) {
  if (node == nullptr) return;
  // Growing before placing keeps size_ at most half the slots; from an empty table the first
  // insert makes 4 slots.
  if (2 * (size_ + 1) > slots_.size()) rehash(std::bit_ceil(4 * (size_ + 1)));
  for (std::size_t slot = slotOf(node);; slot = (slot + 1) & (slots_.size() - 1)) {
    Entry& entry = slots_[slot];
    if (entry.node == node) return;
    if (entry.node == nullptr) {
      entry = {node, number};
      ++size_;
      return;
    }
  }
}

std::uint32_t NodeNumbers::find(const Node* node) const {
  if (node == nullptr || slots_.empty()) return 0;
  for (std::size_t slot = slotOf(node);; slot = (slot + 1) & (slots_.size() - 1)) {
    const Entry& entry = slots_[slot];
    if (entry.node == node) return entry.number;
    if (entry.node == nullptr) return 0;
  }
}

}  // namespace vendrel
