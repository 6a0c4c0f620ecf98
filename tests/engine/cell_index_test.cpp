// The cell index against an ordered map, through long random runs of
// inserts, lookups and erasures on crowded key ranges (where probe runs meet
// and wrap around the end of the table).

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/cell_index.h"
#include "engine/cell_list.h"
#include "engine/cell_store.h"
#include "files/split_mix64.h"

namespace vendrel {
namespace {

TEST(CellIndex, AgreesWithAnOrderedMapThroughRandomChanges) {
  for (const std::int64_t range : {3, 40, 3000}) {
    SplitMix64 rng(static_cast<std::uint64_t>(range));
    CellStore store;
    CellList cells(store);
    CellIndex index(store);
    std::map<CellKey, Cell*> reference;
    for (int step = 0; step < 60000; ++step) {
      const CellKey key{static_cast<std::int32_t>(rng.between(-range, range)),
                        static_cast<std::int32_t>(rng.between(-range, range))};
      const auto it = reference.find(key);
      ASSERT_EQ(index.find(key), it == reference.end() ? nullptr : it->second) << step;
      if (it == reference.end() && rng.percent(60)) {
        Cell* cell = cells.make(key);
        index.insert(key, cell);
        reference[key] = cell;
      } else if (it != reference.end()) {
        index.erase(key);
        reference.erase(it);
      }
      ASSERT_EQ(index.size(), reference.size());
    }
    for (const auto& [key, cell] : reference) EXPECT_EQ(index.find(key), cell);
  }
}

TEST(CellIndex, KeysAtTheEdgesOfTheRange) {
  CellStore store;
  CellList cells(store);
  CellIndex index(store);
  Cell& a = *cells.make({INT32_MIN, INT32_MAX});
  Cell& b = *cells.make({INT32_MAX, INT32_MIN});
  index.insert(a.key, &a);
  index.insert(b.key, &b);
  EXPECT_EQ(index.find(a.key), &a);
  EXPECT_EQ(index.find(b.key), &b);
  EXPECT_EQ(index.find({0, 0}), nullptr);
  index.erase({0, 0});
  index.erase(a.key);
  EXPECT_EQ(index.find(a.key), nullptr);
  EXPECT_EQ(index.find(b.key), &b);
}

}  // namespace
}  // namespace vendrel
