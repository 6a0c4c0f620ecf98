#pragma once
// The slots of a cell: its nodes in slot order. The first kInline are kept
// in the cell record itself, so that a walk that reaches a cell finds where
// its nodes are in lines next to the ones it has just read, rather than in
// a block of its own elsewhere on the heap; a cell more crowded than that
// moves its slots to the heap.
//
// The list points into itself, so it is neither copied nor moved (cells
// stay where they are made).

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vendrel {

class Node;

class SlotList {
 public:
  static constexpr std::size_t kInline = 8;

  SlotList() = default;
  SlotList(const SlotList&) = delete;
  SlotList& operator=(const SlotList&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  Node** data() { return data_; }
  Node* const* data() const { return data_; }
  Node** begin() { return data_; }
  Node** end() { return data_ + size_; }
  Node* const* begin() const { return data_; }
  Node* const* end() const { return data_ + size_; }
  Node*& operator[](std::size_t i) { return data_[i]; }
  Node* operator[](std::size_t i) const { return data_[i]; }
  Node*& back() { return data_[size_ - 1]; }

  void push_back(Node* node) {
    if (size_ == capacity_) grow();
    data_[size_++] = node;
  }
  void pop_back() { --size_; }

 private:
  void grow();

  Node** data_ = inline_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kInline;
  std::unique_ptr<Node*[]> heap_;
  Node* inline_[kInline] = {};
};

}  // namespace vendrel
