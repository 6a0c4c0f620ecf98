// Generated networks of every family after 1000 iterations, pinned: the
// script the generator writes, the exact state of the network afterwards
// (every bit of every field) and the dump it saves. Any change to the
// generator, to the order of work or to a single floating-point operation of
// the engine shows up here. The small networks' dumps are kept in full beside
// this file (made with `vendrel gen -f F -n 150 -s 1 > F.inp` and
// `vendrel run F.inp -n 1000 --save F-150.dmp`), so that a difference can be
// read. Every network is run on one thread and on two (sharing the work
// even where a network this small would not), with the same bits expected,
// and its structure is checked after every iteration (Network::check).

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "files/dump_file.h"
#include "files/input_file.h"
#include "files/network_generator.h"
#include "tests/support/network_state.h"
#include "tests/support/sha256.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

constexpr int kIterations = 1000;

struct Pinned {
  std::uint64_t nodes;
  std::uint64_t seed;
  const char* script;  // SHA-256 of the generated script
  const char* state;   // of the exact state after kIterations
  const char* dump;    // of the dump saved then
};

struct Outcome {
  std::string script;
  std::string state;
  std::string dump;
};

constexpr unsigned kThreadCounts[] = {1, 2};

// Reports any fault in the network's structure.
void expectSound(const Network& network) {
  const std::string fault = network.check();
  EXPECT_EQ(fault, "") << "after iteration " << network.iteration;
}

Outcome runGenerated(NetworkFamily family, std::uint64_t nodes, std::uint64_t seed, unsigned threads) {
  Outcome run;
  run.script = generatedNetwork(family, nodes, seed);
  test::TempDir dir;
  Network network;
  network.setThreads(threads, 0);
  const ReadResult read = readInputFile(dir.write("net.inp", run.script), network);
  EXPECT_TRUE(read.complete()) << read.describe();
  EXPECT_EQ(network.nodeCount(), nodes);
  for (int i = 0; i < kIterations && !::testing::Test::HasFailure(); ++i) {
    network.iterate();
    expectSound(network);
  }
  run.state = test::exactState(network);
  std::ostringstream dump;
  writeDump(network, dump);
  run.dump = std::move(dump).str();
  return run;
}

// The first line where two texts differ, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected);
  std::istringstream a(actual);
  std::string le;
  std::string la;
  for (int line = 1;; ++line) {
    const bool moreE = static_cast<bool>(std::getline(e, le));
    const bool moreA = static_cast<bool>(std::getline(a, la));
    if (!moreE && !moreA) return "no difference";
    if (le != la || moreE != moreA) {
      return "line " + std::to_string(line) + ": expected '" + (moreE ? le : "<end>") + "', got '" +
             (moreA ? la : "<end>") + "'";
    }
  }
}

class Golden : public ::testing::TestWithParam<NetworkFamily> {};

TEST_P(Golden, SmallNetworkDumpsExactlyAsKept) {
  const NetworkFamily family = GetParam();
  const std::string kept =
      test::readWholeFile(std::string(VENDREL_GOLDEN) + "/" + std::string(nameOf(family)) + "-150.dmp");
  ASSERT_FALSE(kept.empty());
  for (const unsigned threads : kThreadCounts) {
    const Outcome run = runGenerated(family, 150, 1, threads);
    EXPECT_TRUE(run.dump == kept) << threads << " threads: " << firstDifference(kept, run.dump);
  }
}

const Pinned& pinnedFor(NetworkFamily family, int which);

TEST_P(Golden, LargerNetworksGiveThePinnedBits) {
  const NetworkFamily family = GetParam();
  for (int which = 0; which < 2; ++which) {
    const Pinned& pinned = pinnedFor(family, which);
    for (const unsigned threads : kThreadCounts) {
      const Outcome run = runGenerated(family, pinned.nodes, pinned.seed, threads);
      const std::string what = std::string(nameOf(family)) + " " + std::to_string(pinned.nodes) + " seed " +
                               std::to_string(pinned.seed) + ", " + std::to_string(threads) + " threads";
      EXPECT_EQ(test::sha256Hex(run.script), pinned.script) << what;
      EXPECT_EQ(test::sha256Hex(run.state), pinned.state) << what;
      EXPECT_EQ(test::sha256Hex(run.dump), pinned.dump) << what;
    }
  }
}

// iterate() leaves each node's damping to the logic pass, just before the
// node is first kicked or stepped; the passes called one by one damp in the
// force pass, as a walk of their own. Both give the same bits.
TEST_P(Golden, IterationEqualsItsPassesOneByOne) {
  const std::string script = generatedNetwork(GetParam(), 600, 3);
  test::TempDir dir;
  const std::string path = dir.write("net.inp", script);
  for (const unsigned threads : kThreadCounts) {
    Network whole;
    Network passes;
    whole.setThreads(threads, 0);
    passes.setThreads(threads, 0);
    ASSERT_TRUE(readInputFile(path, whole).complete());
    ASSERT_TRUE(readInputFile(path, passes).complete());
    for (int i = 0; i < 300 && !::testing::Test::HasFailure(); ++i) {
      whole.iterate();
      passes.movePass();
      passes.forcePass();
      passes.logicPass();
      passes.latchPass();
      expectSound(whole);
      expectSound(passes);
    }
    EXPECT_TRUE(test::exactState(whole) == test::exactState(passes)) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Families, Golden, ::testing::ValuesIn(kNetworkFamilies),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

const Pinned kLattice[2] = {
    {2500, 7,
     "274c05e4e04ce2647ed9eb525ac446201b7b9a4406ed2cc216c0e357e559190e",
     "3822eaa72ca4b8329568ea50e9bfa977abd8c7bb5d8a2c3805ce023073da287e",
     "c20462f7fbd2d138b5496d6b79a2c0cc6b46145323ea9924f9fbfb97d9bc6f4e"},
    {2000, 8,
     "b375fbe10ff82687e7353ff749397017725c7f50791c0186f3d114e1a958236b",
     "0545ef406a6b8a3d46ec29506e2fa5eca71bf1637a5bf49599820c1ab7803e87",
     "26d52bfac8a96cd27c2458064264181fab947e3fa05ebfba0c555bfb57bb90b2"},
};
const Pinned kCrowd[2] = {
    {2500, 7,
     "fbb13328cf726bb38a1a0cc78669246175d9fc6f3c7a6c9834263461e316588b",
     "084d3cc623af26b8aea2081eba3b8d0799bfabc66b43af1a77dad2c84c7184cd",
     "3bf18c5c1dc4970de2ad992f847af6c8bd65eaf69fef2dafc7cf9c31b7055c90"},
    {2000, 8,
     "69fde6d50f1c95abdd7353c1849dc4d3a89ba775fe5c09f7eaf5f3f1372396f9",
     "0d1b78e0bf35104007ae8dfdebcd1fa2bb94cf445ba41390c85d032f8b1982c2",
     "78f3eb1d929134d19d23f38cbad8b90bb78af2eb801c1b951e9e6b148e848251"},
};
const Pinned kMixed[2] = {
    {2500, 7,
     "44e7c01cf893b28e8aea67f03c5744a805ca82e17e7c96c68c49096a2ded3a24",
     "2b7129f7616bcfc20b56309e04c464f09c255fb48ae89123942275379707314a",
     "7a8c77b1953a7ee46e48f5f82806710226083701f24cd4cdeff720239dc986f9"},
    {2000, 8,
     "ec02c74ff1e886f92554bc0206d6722a37e8ab1447622fae626dcd6206b2daa6",
     "6952cac7d7b16569c224eef7815dc812fd6e6a0ffe8bd2b1373574726de6b0e0",
     "7521fb8d3811267a9a74b6d08e8125f0c828fd5ff472005d6b25060bfe0c2aca"},
};

const Pinned& pinnedFor(NetworkFamily family, int which) {
  switch (family) {
    case NetworkFamily::Lattice:
      return kLattice[which];
    case NetworkFamily::Crowd:
      return kCrowd[which];
    case NetworkFamily::Mixed:
      break;
  }
  return kMixed[which];
}

}  // namespace
}  // namespace vendrel
