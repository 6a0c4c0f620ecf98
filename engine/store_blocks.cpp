#include "engine/store_blocks.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include <sanitizer/asan_interface.h>

#include "engine/store_region.h"

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#define VENDREL_MAPPED_BLOCKS 1
#endif

namespace vendrel {

namespace {

#if VENDREL_MAPPED_BLOCKS
std::byte* mapPages(std::size_t bytes) {
  void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return start == MAP_FAILED ? nullptr : static_cast<std::byte*>(start);
}

// `bytes` aligned to `alignment` (both multiples of the page size): maps
// enough to find an aligned start, then gives back the pages on either side.
std::byte* mapAligned(std::size_t bytes, std::size_t alignment) {
  const std::size_t mapped = bytes + alignment;
  std::byte* first = mapPages(mapped);
  if (first == nullptr) return nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(first);
  const std::size_t lead = (alignment - address % alignment) % alignment;
  if (lead > 0) munmap(first, lead);
  const std::size_t trail = mapped - lead - bytes;
  if (trail > 0) munmap(first + lead + bytes, trail);
  return first + lead;
}
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// Synchronous collapse into huge pages: Linux 6.1 on; older kernels refuse
// it, and the C library's headers may not name it yet.
#ifdef MADV_COLLAPSE
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;
#endif
#endif

// Whether block n of a store is 2 MiB and filled in small pages first.
bool filledInSmallPages(std::size_t n) { return n >= kFirstHugeBlock && n < kFirstHugeAtOnceBlock; }

// Asks for small pages or for huge pages as the block is first written
// (either may be refused: huge pages off; the block works the same).
void adviseHugePages([[maybe_unused]] std::byte* block, [[maybe_unused]] bool huge) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  static_cast<void>(madvise(block, kHugePageBytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE));
#endif
}

// A full huge block becomes one huge page: at once where the kernel can
// collapse it, else whenever its background collapsing reaches it. Either
// may be refused (huge pages off, none free); the block works the same.
void backWithHugePage([[maybe_unused]] std::byte* block) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (madvise(block, kHugePageBytes, MADV_HUGEPAGE) == 0) {
    static_cast<void>(madvise(block, kHugePageBytes, kCollapse));
  }
#endif
}

}  // namespace

void FreeStoreBlock::operator()(std::byte* block) const {
  // The stores poison the records they free; that mark would outlive the
  // mapping and greet the next block mapped at the same address.
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
  if (!ownPages) return;
#if VENDREL_MAPPED_BLOCKS
  munmap(block, bytes);
#else
  std::free(block);
#endif
}

StoreBlock allocateStoreBlock(std::size_t n) {
  const std::size_t bytes = storeBlockBytes(n);
#if VENDREL_MAPPED_BLOCKS
  // Pages are aligned beyond kRecordAlignment already.
  std::byte* block = bytes == kHugePageBytes ? mapAligned(bytes, kHugePageBytes) : mapPages(bytes);
#else
  const std::size_t alignment = bytes == kHugePageBytes ? kHugePageBytes : kRecordAlignment;
  auto* block = static_cast<std::byte*>(std::aligned_alloc(alignment, bytes));
#endif
  if (block == nullptr) throw std::bad_alloc();
  adviseStoreBlock(block, n);
  return StoreBlock(block, FreeStoreBlock{bytes});
}

void adviseStoreBlock(std::byte* block, std::size_t n) {
  if (storeBlockBytes(n) == kHugePageBytes) adviseHugePages(block, !filledInSmallPages(n));
}

std::size_t systemPageBytes() {
#if VENDREL_MAPPED_BLOCKS
  static const auto bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return bytes;
#else
  return 4096;
#endif
}

std::size_t BlockList::residentBytes() const {
  if (blocks_.empty()) return 0;
  const std::size_t last = blocks_.size() - 1;
  const std::size_t lastBytes = storeBlockBytes(last);
  const std::size_t page =
      lastBytes == kHugePageBytes && !filledInSmallPages(last) ? kHugePageBytes : systemPageBytes();
  const std::size_t reached = (usedInLast_ * recordBytes_ + page - 1) / page * page;
  return blockBytes_ - lastBytes + reached;
}

std::byte* BlockList::nextRecord() {
  if (usedInLast_ == fitInLast_) {
    if (!blocks_.empty() && filledInSmallPages(blocks_.size() - 1)) {
      backWithHugePage(blocks_.back().get());
    }
    const std::size_t n = blocks_.size();
    const std::size_t bytes = storeBlockBytes(n);
    blocks_.push_back(region_ == nullptr ? allocateStoreBlock(n)
                                         : StoreBlock(region_->mapBlock(n), FreeStoreBlock{bytes, false}));
    blockBytes_ += bytes;
    fitInLast_ = bytes / recordBytes_;
    usedInLast_ = 0;
  }
  return blocks_.back().get() + usedInLast_++ * recordBytes_;
}

}  // namespace vendrel
