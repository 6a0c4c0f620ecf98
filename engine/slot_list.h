#pragma once
// The slots of a cell: node pointers in order, in 16 bytes where a vector
// takes 24, so that a cell record fits one cache line. Only what cells do
// with their slots: append, read, move the last one in, give the array back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace vendrel {

class Node;

class SlotList {
 public:
  SlotList() = default;
  SlotList(const SlotList&) = delete;
  SlotList& operator=(const SlotList&) = delete;
  ~SlotList() { std::free(slots_); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }

  Node** data() { return slots_; }
  Node* const* data() const { return slots_; }
  Node** begin() { return slots_; }
  Node** end() { return slots_ + size_; }
  Node* const* begin() const { return slots_; }
  Node* const* end() const { return slots_ + size_; }
  Node*& operator[](std::size_t i) { return slots_[i]; }
  Node* operator[](std::size_t i) const { return slots_[i]; }
  Node* back() const { return slots_[size_ - 1]; }

  void push_back(Node* node) {
    if (size_ == capacity_) grow();
    slots_[size_++] = node;
  }
  void pop_back() { --size_; }

  // Frees the array of an empty list.
  void release() {
    std::free(slots_);
    slots_ = nullptr;
    capacity_ = 0;
  }

 private:
  // 3, 7, 15, ... slots: with the allocator's 8-byte header, each array
  // fills its chunk (32, 64, 128 bytes) exactly.
  void grow() {
    constexpr std::uint32_t kMost = std::numeric_limits<std::uint32_t>::max() / 2;
    if (capacity_ >= kMost) throw std::bad_alloc();
    const std::uint32_t capacity = capacity_ == 0 ? 3 : capacity_ * 2 + 1;
    void* grown = std::realloc(slots_, capacity * sizeof(Node*));
    if (grown == nullptr) throw std::bad_alloc();
    slots_ = static_cast<Node**>(grown);
    capacity_ = capacity;
  }

  Node** slots_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace vendrel
