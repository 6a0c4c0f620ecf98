/*
 * These tests check how the animation file is written. writeFrameLine prints one node as its kind
 * and its position cut to whole numbers, and writeFrameIfDue writes one such line per node
 * followed by "-1", but only when the network's iteration count is a multiple of the interval.
 * RecordingStream records both the text and the number of flushes, so a frame can be checked to
 * flush once.
 */
#include "files/animation_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "engine/node_kind.h"
#include "tests/support/build_network.h"
#include "tests/support/recording_stream.h"

namespace vendrel {
namespace {

using test::place;

std::string lineOf(const Node& node) {
  std::ostringstream out;
  writeFrameLine(node, out);
  return out.str();
}

TEST(AnimationFile, AFrameListsEveryNodeAndEndsWithMinusOneAndOneFlush) {
  Network net;
  place(net, kWire, 0.4, 10.7);
  place(net, kNot, 16, 3.2);
  test::RecordingStream out;
  EXPECT_TRUE(writeFrameIfDue(net, out.stream(), 3000));
  // 0.4 becomes 0 and 10.7 becomes 10, and 3.2 becomes 3: positions lose their fractions.
  EXPECT_EQ(out.text(), "2 0 10\n3 16 3\n-1\n");
  EXPECT_EQ(out.flushes(), 1);
  writeFrameIfDue(net, out.stream(), 3000);  // unchanged network, same frame
  EXPECT_EQ(out.text(), "2 0 10\n3 16 3\n-1\n2 0 10\n3 16 3\n-1\n");
}

// -0.5 becomes 0 rather than -1, 3e9 and -3e9 clamp to the int32 limits, and NaN becomes 0.
TEST(AnimationFile, PositionsTruncateTowardZeroAndClampToInt32) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, y;
    const char* line;
  } cases[] = {
      {-0.5, 31.99, "0 0 31\n"},
      {12.9, -12.9, "0 12 -12\n"},
      {3e9, -3e9, "0 2147483647 -2147483648\n"},
      {inf, std::numeric_limits<double>::quiet_NaN(), "0 2147483647 0\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(lineOf(Node(c.x, c.y, 0, 0, 0, 0, 8, kStore)), c.line) << c.x;
}

// 4294967295 is the largest uint32. 4294967295 % 3 is 0, so that case is due, which shows the
// count is read as unsigned.
TEST(AnimationFile, FramesAreDueAtMultiplesOfTheInterval) {
  struct Case {
    std::int32_t interval;
    std::uint32_t iteration;
    bool due;
  } cases[] = {
      {1, 0, true},          {1, 7, true},          {3000, 0, true},  {3000, 2999, false},
      {3000, 6000, true},    {1000000000, 0, true}, {3000, 4294967295u, false},  // 4294967295 % 3000 = 2295
      {3, 4294967295u, true},  // unsigned, not as a negative count
      {0, 0, false},         {-5, 10, false},       // never valid; must not divide by them
  };
  for (const Case& c : cases) {
    Network net;
    net.iteration = c.iteration;
    std::ostringstream out;
    EXPECT_EQ(writeFrameIfDue(net, out, c.interval), c.due) << c.interval << " at " << c.iteration;
    EXPECT_EQ(out.str(), c.due ? "-1\n" : "") << "an empty network's frame is the end mark alone";
  }
}

TEST(AnimationFile, RunningWritesAFrameBeforeEachDueIteration) {
  Network net;
  place(net, kWire, 0, 0);
  std::ostringstream out;
  int frames = 0;
  for (int i = 0; i < 10; ++i) {
    frames += writeFrameIfDue(net, out, 3) ? 1 : 0;
    net.iterate();
  }
  // The frame is written before each iterate, so the counts checked are 0 to 9 and only 0, 3, 6
  // and 9 are due.
  EXPECT_EQ(frames, 4);  // counts 0, 3, 6 and 9
  EXPECT_EQ(out.str(), "2 0 0\n-1\n2 0 0\n-1\n2 0 0\n-1\n2 0 0\n-1\n");
}

}  // namespace
}  // namespace vendrel
