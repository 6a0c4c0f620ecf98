/*
 * Doubles a slot array: the slots are copied into a new array twice as large, and a capacity above
 * half the 32-bit range throws std::bad_alloc.
 */
#include "engine/slot_list.h"

#include <algorithm>
#include <limits>
#include <new>

namespace vendrel {

void SlotList::grow() {
  if (capacity_ > std::numeric_limits<std::uint32_t>::max() / 2) throw std::bad_alloc();
  const std::uint32_t capacity = capacity_ * 2;
  auto slots = std::make_unique<Node*[]>(capacity);
  std::copy(data_, data_ + size_, slots.get());
  heap_ = std::move(slots);
  data_ = heap_.get();
  capacity_ = capacity;
}

}  // namespace vendrel
