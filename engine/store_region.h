#pragma once
// A range of address space reserved for one store, where its blocks are
// mapped one after another as it grows (block n at the same place in every
// region). Records of such a store lie within kStoreRegionBytes of each
// other, so that they can refer to each other by 32-bit offsets: cells to
// their neighbours. The reservation takes no memory; only mapped blocks do.

#include <cstddef>
#include <cstdint>

#include "engine/store_blocks.h"

namespace vendrel {

// 2^28 records of 64 bytes: more cells than a network that fits in memory
// can have (a 32-bit address space takes far less).
inline constexpr std::size_t kStoreRegionBytes =
    sizeof(void*) >= 8 ? static_cast<std::size_t>(std::uint64_t{1} << 34) : std::size_t{1} << 28;

class StoreRegion {
 public:
  StoreRegion() = default;
  StoreRegion(const StoreRegion&) = delete;
  StoreRegion& operator=(const StoreRegion&) = delete;
  ~StoreRegion();

  // Maps block n (storeBlockBytes(n) bytes, 2 MiB blocks aligned to 2 MiB)
  // and returns it; the region keeps it until it goes. The range is
  // reserved on the first call. Throws std::bad_alloc when memory or the
  // region is out, as new does.
  std::byte* mapBlock(std::size_t n);

  // Where block 0 is (or null before the first block).
  std::byte* base() const { return base_; }

 private:
  void reserve();

  // As mapped, for the unmapping: usableBytes_ and 2 MiB to align it.
  std::byte* reserved_ = nullptr;
  std::byte* base_ = nullptr;  // reserved_ aligned to 2 MiB
  std::size_t usableBytes_ = 0;
};

}  // namespace vendrel
