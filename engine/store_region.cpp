#include "engine/store_region.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__unix__)
#include <sys/mman.h>
#define VENDREL_RESERVED_PAGES 1
#endif

namespace vendrel {

namespace {

// The smallest reservation tried where a limit on address space refuses
// the full one.
constexpr std::size_t kSmallestRegionBytes = std::size_t{64} << 20;

// Where block n starts, from the region's base: the small blocks one after
// another, then the 2 MiB blocks on 2 MiB boundaries.
std::size_t blockOffset(std::size_t n) {
  const std::size_t first = storeBlockBytes(0);
  if (n < kFirstHugeBlock) return (first << n) - first;
  return (n - kFirstHugeBlock + 1) * kHugePageBytes;
}
static_assert((storeBlockBytes(0) << kFirstHugeBlock) - storeBlockBytes(0) <= kHugePageBytes,
              "the small blocks fit below the first 2 MiB boundary");

#if VENDREL_RESERVED_PAGES
std::byte* reservePages(std::size_t bytes) {
  void* start = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return start == MAP_FAILED ? nullptr : static_cast<std::byte*>(start);
}
#endif

}  // namespace

StoreRegion::~StoreRegion() {
  // The blocks' lists have unpoisoned them (FreeStoreBlock).
  if (reserved_ == nullptr) return;
#if VENDREL_RESERVED_PAGES
  munmap(reserved_, usableBytes_ + kHugePageBytes);
#else
  std::free(reserved_);
#endif
}

void StoreRegion::reserve() {
#if VENDREL_RESERVED_PAGES
  // A limit on address space (ulimit -v) may refuse the full range: a
  // smaller one serves a smaller network.
  for (std::size_t bytes = kStoreRegionBytes; bytes >= kSmallestRegionBytes; bytes /= 4) {
    reserved_ = reservePages(bytes + kHugePageBytes);
    if (reserved_ != nullptr) {
      usableBytes_ = bytes;
      break;
    }
  }
#else
  // Without mapped pages the region is taken whole, at its smallest.
  reserved_ = static_cast<std::byte*>(std::malloc(kSmallestRegionBytes + kHugePageBytes));
  usableBytes_ = kSmallestRegionBytes;
#endif
  if (reserved_ == nullptr) throw std::bad_alloc();
  const auto address = reinterpret_cast<std::uintptr_t>(reserved_);
  base_ = reserved_ + (kHugePageBytes - address % kHugePageBytes) % kHugePageBytes;
}

std::byte* StoreRegion::mapBlock(std::size_t n) {
  if (reserved_ == nullptr) reserve();
  const std::size_t offset = blockOffset(n);
  const std::size_t bytes = storeBlockBytes(n);
  if (offset + bytes > usableBytes_) throw std::bad_alloc();
  std::byte* block = base_ + offset;
#if VENDREL_RESERVED_PAGES
  // Fixed, inside the range this region holds: nothing else lives there.
  void* mapped = mmap(block, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
#endif
  adviseStoreBlock(block, n);
  return block;
}

}  // namespace vendrel
