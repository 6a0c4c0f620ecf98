#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <set>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/cell_list.h"
#include "engine/cell_store.h"
#include "engine/node_store.h"
#include "engine/slot_list.h"

namespace vendrel {
namespace {

// Enough records to fill several blocks of either store.
constexpr int kMany = 40000;

TEST(NodeStoreTest, KeepsEveryRecordInPlaceAcrossBlocksAndReusesTheLastFreed) {
  NodeStore store;
  std::vector<Node*> made;
  for (int i = 0; i < kMany; ++i) made.push_back(store.create(Node(i, -i, 0, 0, 0, 0, 8, i % 25)));
  EXPECT_EQ(store.liveCount(), static_cast<std::size_t>(kMany));
  EXPECT_EQ(std::set<Node*>(made.begin(), made.end()).size(), made.size());
  for (int i = 0; i < kMany; ++i) {
    ASSERT_EQ(made[i]->x, i);
    ASSERT_EQ(made[i]->y, -i);
    ASSERT_EQ(made[i]->kind, i % 25);
  }
  store.destroy(made[7]);
  store.destroy(made[30000]);
  EXPECT_EQ(store.create(Node(1, 2, 0, 0, 0, 0, 8, 3)), made[30000]);
  Node* again = store.create(Node(4, 5, 0, 0, 0, 0, 8, 6));
  EXPECT_EQ(again, made[7]);
  EXPECT_EQ(again->x, 4);
  EXPECT_EQ(store.liveCount(), static_cast<std::size_t>(kMany));
}

TEST(NodeStoreTest, BlocksGrowFromSmallToHugeAlignedToTheirSizeAndCountAsTheyFill) {
  NodeStore store;
  std::vector<Node*> made;
  made.push_back(store.create(Node()));
  // Only the page the record is on counts.
  EXPECT_EQ(store.residentBytes(), systemPageBytes());

  std::size_t inSmallBlocks = 0;
  std::size_t smallBytes = 0;
  for (std::size_t n = 0; storeBlockBytes(n) < kHugePageBytes; ++n) {
    inSmallBlocks += storeBlockBytes(n) / sizeof(Node);
    smallBytes += storeBlockBytes(n);
  }
  while (made.size() < inSmallBlocks + 2) made.push_back(store.create(Node()));
  // The first record of the first huge block starts it.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made[inSmallBlocks]) % kHugePageBytes, 0U);
  // The small blocks are full; the block being filled counts by its pages.
  EXPECT_EQ(store.residentBytes(), smallBytes + systemPageBytes());

  // Filling it and starting the next: the full one counts whole.
  const std::size_t inHugeBlock = kHugePageBytes / sizeof(Node);
  while (made.size() < inSmallBlocks + inHugeBlock + 1) made.push_back(store.create(Node()));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made.back()) % kHugePageBytes, 0U);
  EXPECT_EQ(store.residentBytes(), smallBytes + kHugePageBytes + systemPageBytes());
  // Every record is writable to its last byte, and keeps what was written
  // when its full block changes pages.
  for (std::size_t i = 0; i < made.size(); ++i) made[i]->vx = static_cast<double>(i);
  const std::size_t written = made.size();
  while (made.size() < written + inHugeBlock) made.push_back(store.create(Node()));
  for (std::size_t i = 0; i < written; ++i) ASSERT_EQ(made[i]->vx, static_cast<double>(i));

  // In a store this large, a new huge block counts whole from its first record.
  std::size_t beforeWhole = 0;
  std::size_t wholeBytes = 0;
  for (std::size_t n = 0; n < kFirstHugeAtOnceBlock; ++n) {
    beforeWhole += storeBlockBytes(n) / sizeof(Node);
    wholeBytes += storeBlockBytes(n);
  }
  while (made.size() < beforeWhole + 1) made.push_back(store.create(Node()));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made.back()) % kHugePageBytes, 0U);
  EXPECT_EQ(store.residentBytes(), wholeBytes + kHugePageBytes);
}

TEST(CellStoreTest, CellsGoBackToTheStoreAndComeBackClean) {
  CellStore store;
  CellList cells(store);
  for (int i = 0; i < kMany; ++i) cells.make({i, -i});
  std::set<Cell*> distinct(cells.begin(), cells.end());
  EXPECT_EQ(distinct.size(), cells.size());
  EXPECT_EQ(cells[kMany - 1]->key, (CellKey{kMany - 1, 1 - kMany}));

  // The list hands back the cells it drops (with their slot arrays, which
  // AddressSanitizer would report as leaked otherwise).
  std::vector<Node> nodes(20);
  for (Node& node : nodes) cells[12345]->append(&node);
  Cell* freed = cells[12345];
  cells.keepOnly([freed](const Cell* cell) { return cell != freed; });
  EXPECT_EQ(cells.size(), static_cast<std::size_t>(kMany - 1));
  EXPECT_EQ(cells[12345]->key, (CellKey{12346, -12346}));
  Cell* reused = cells.make({-1, -2});
  EXPECT_EQ(reused, freed);
  EXPECT_EQ(reused->key, (CellKey{-1, -2}));
  EXPECT_TRUE(reused->nodes.empty());
  EXPECT_EQ(reused->neighbour(4), nullptr);
}

// The sanitizers reserve far more address space than any limit this sets.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VENDREL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VENDREL_SANITIZED 1
#endif
#endif
#if !defined(VENDREL_SANITIZED)
// Makes cells under a limit on address space too low for a store's full
// range but enough for a smaller one, until memory runs out; exits 0 if
// that came as bad_alloc after many cells, all intact.
[[noreturn]] void fillCellsUnderAnAddressLimit() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const auto limit =
      static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + (std::size_t{300} << 20));
  const rlimit address{limit, limit};
  if (setrlimit(RLIMIT_AS, &address) != 0) std::exit(2);
  CellStore store;
  CellList cells(store);
  std::int32_t made = 0;
  try {
    for (;; ++made) cells.make({made, -made});
  } catch (const std::bad_alloc&) {
  }
  const bool intact = made > 0 && cells.back()->key == CellKey{made - 1, 1 - made};
  std::exit(made > 100000 && intact ? 0 : 1);
}

TEST(CellStoreDeathTest, UnderALimitOnAddressSpaceTheStoreTakesASmallerRange) {
  EXPECT_EXIT(fillCellsUnderAnAddressLimit(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST(SlotListTest, KeepsOrderAsItGrowsAndGivesItsArrayBack) {
  std::vector<Node> nodes(100);
  SlotList slots;
  for (Node& node : nodes) slots.push_back(&node);
  ASSERT_EQ(slots.size(), nodes.size());
  EXPECT_GE(slots.capacity(), nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) ASSERT_EQ(slots[i], &nodes[i]);
  // A removal moves the last slot in, as a cell does.
  slots[10] = slots.back();
  slots.pop_back();
  EXPECT_EQ(slots[10], &nodes[99]);
  EXPECT_EQ(slots.size(), 99u);
  while (!slots.empty()) slots.pop_back();
  slots.release();
  EXPECT_EQ(slots.capacity(), 0u);
  slots.push_back(&nodes[5]);
  EXPECT_EQ(std::vector<Node*>(slots.begin(), slots.end()), std::vector<Node*>{&nodes[5]});
}

}  // namespace
}  // namespace vendrel
