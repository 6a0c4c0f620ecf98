// A network shared by threads: a run lets readers in between its
// iterations, which changes none of its bits, and readers in a loop do not
// hold it up.

#include "python/shared_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "files/input_file.h"
#include "files/network_generator.h"
#include "tests/support/build_network.h"
#include "tests/support/network_state.h"

namespace vendrel::python {
namespace {

const std::string& crowd() {
  static const std::string script = generatedNetwork(NetworkFamily::Crowd, 600, 5);
  return script;
}

void readCrowd(SharedNetwork& shared) {
  SharedNetwork::Turn turn = shared.turn();
  readInputText(crowd(), "crowd.inp", turn.network());
}

TEST(SharedNetwork, ReadersTakeTheirTurnsBetweenIterationsAndChangeNoBit) {
  SharedNetwork shared;
  readCrowd(shared);
  Network alone;
  readInputText(crowd(), "crowd.inp", alone);
  for (int i = 0; i < 100; ++i) alone.iterate();

  std::thread runner([&] { EXPECT_EQ(shared.iterate(100, 1, [] { return false; }), 100u); });
  std::uint64_t last = 0;
  while (last < 100) {  // a reader in a tight loop: the run still ends
    SharedNetwork::Turn turn = shared.turn();
    EXPECT_GE(turn.iterations(), last);
    last = turn.iterations();
    EXPECT_EQ(turn.network().nodeCount(), 600u);
    test::expectLinksSymmetric(turn.network());
  }
  runner.join();
  EXPECT_EQ(test::exactState(shared.turn().network()), test::exactState(alone));
}

TEST(SharedNetwork, AStopAskedForEndsTheRunAfterTheIterationUnderWay) {
  SharedNetwork shared;
  readCrowd(shared);
  std::atomic<int> asked{0};
  EXPECT_EQ(shared.iterate(100, 1, [&] { return ++asked > 7; }), 7u);
  EXPECT_EQ(shared.turn().iterations(), 7u);
  EXPECT_EQ(shared.iterate(3, 2, [] { return false; }), 3u);
  EXPECT_EQ(shared.turn().iterations(), 10u);
}

TEST(SharedNetwork, OneRunAtATime) {
  SharedNetwork shared;
  EXPECT_TRUE(shared.claimRun());
  EXPECT_FALSE(shared.claimRun());
  std::thread other([&] { EXPECT_FALSE(shared.claimRun()); });
  other.join();
  shared.releaseRun();
  EXPECT_TRUE(shared.claimRun());
  shared.releaseRun();
}

}  // namespace
}  // namespace vendrel::python
