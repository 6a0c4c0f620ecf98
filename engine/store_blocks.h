#pragma once
// Memory for the stores that grow with a network (nodes, cells), taken in
// blocks that double from 64 KiB up to 2 MiB, so that a small network takes
// little more than it needs. Blocks of 2 MiB are aligned to 2 MiB and, where
// the kernel offers it, backed by one huge page each: a walk over a million
// nodes then needs one address translation per 2 MiB instead of one per
// 4 KiB, and misses far less in the translation cache. A huge page takes
// its whole 2 MiB at once, which is much of a store of a few megabytes; so
// the store's first huge blocks are filled in small pages, which the
// unreached end of a block does not take, and turned into a huge page once
// full (which costs a copy). Where the system
// maps memory (POSIX), blocks are mapped pages of exactly their size, outside
// the allocator's heap: an aligned request to the allocator would map twice
// the size of a huge block to align it and keep the slack for the block's
// life, which the kernel may then back with a huge page of its own.

#include <cstddef>
#include <memory>
#include <vector>

namespace vendrel {

class StoreRegion;

struct FreeStoreBlock {
  std::size_t bytes = 0;
  // Whether the block's pages are its own to give back (not those of a
  // StoreRegion, which gives back all of its blocks at once).
  bool ownPages = true;
  void operator()(std::byte* block) const;
};
using StoreBlock = std::unique_ptr<std::byte[], FreeStoreBlock>;

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// Every block starts on a cache line (at least), so that records whose size
// is a multiple of a line each begin one.
inline constexpr std::size_t kRecordAlignment = 64;
static_assert(kRecordAlignment % alignof(std::max_align_t) == 0);

// The number of a store's first 2 MiB block.
inline constexpr std::size_t kFirstHugeBlock = 5;
// Store blocks from this number on are backed by huge pages from the
// start: by then the last block's slack is a small part of the store.
inline constexpr std::size_t kFirstHugeAtOnceBlock = kFirstHugeBlock + 16;

// The size of a store's block number n (0 for the first).
constexpr std::size_t storeBlockBytes(std::size_t n) {
  constexpr std::size_t kFirst = std::size_t{64} << 10;
  return n >= kFirstHugeBlock ? kHugePageBytes : kFirst << n;
}

// Block number n of a store. Throws std::bad_alloc when memory is out, as
// new does.
StoreBlock allocateStoreBlock(std::size_t n);

// Asks for the pages that block number n of a store is to be filled in
// (allocateStoreBlock does; so does a StoreRegion).
void adviseStoreBlock(std::byte* block, std::size_t n);

// Memory for records of one size, handed out one after another from such
// blocks; it stays where it is until the list goes. The blocks are mapped
// in `region` where one is given (which must outlive the list).
class BlockList {
 public:
  explicit BlockList(std::size_t recordBytes, StoreRegion* region = nullptr)
      : recordBytes_(recordBytes), region_(region) {}

  // Room for one more record (suitably aligned for any record type whose
  // alignment divides both the record size and kRecordAlignment).
  std::byte* nextRecord();

  // The bytes of the pages that records have reached: the system backs a
  // block's pages only as they are first written, so the unused end of the
  // last block takes no memory (short of a huge page, which is whole).
  std::size_t residentBytes() const;

 private:
  std::size_t recordBytes_;
  StoreRegion* region_;
  std::vector<StoreBlock> blocks_;
  std::size_t usedInLast_ = 0;
  std::size_t fitInLast_ = 0;
  std::size_t blockBytes_ = 0;  // every block taken so far, used or not
};

// The size of the system's memory pages.
std::size_t systemPageBytes();

}  // namespace vendrel
