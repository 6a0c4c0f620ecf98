// Hammers the run protocol (SimulationThread) from the calling thread while
// its thread iterates a network as a document's does: run control, the pause
// bracket, and saving and switching the animation output inside brackets,
// checking inside every bracket that nothing moves while it is held. The
// thread polls its park without sleeping here, so that it leaves and
// re-enters the park as often as possible and the moments just after a
// release by Go or Step are met many times. Run it under ThreadSanitizer as
// well (see the README).

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "app/simulation_thread.h"
#include "files/animation_file.h"
#include "files/dump_file.h"
#include "tests/app/doc_test_helpers.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::addDriftingNodes;
using test::networkHash;

enum class Op { Go, Stop, Step, Bracket, Save, Animate };

// Brackets are the point of the exercise; saving touches the disk and is rarer.
constexpr Op kOpTable[] = {Op::Go,      Op::Go,      Op::Stop,    Op::Stop, Op::Step,
                           Op::Step,    Op::Step,    Op::Bracket, Op::Bracket, Op::Bracket,
                           Op::Bracket, Op::Bracket, Op::Animate};
constexpr int kCycles = 60000;
constexpr int kSaveEvery = 97;

// What the test knows of the run from the commands it gave.
struct RunModel {
  bool paused = true;
  std::optional<std::uint32_t> count;  // exact count, known while paused
  int stepsSince = 0;                  // Steps given since the count was known
};

struct Tally {
  int owned = 0;
  int notOwned = 0;
  int stepsChecked = 0;
  int moved = 0;  // brackets in which the network or the stream changed
};

// What the protocol's thread works on: a network, and the animation output
// it writes frames into, touched by the calling thread only inside brackets.
struct Simulated {
  Network network;
  std::unique_ptr<std::ostringstream> stream;
  std::int32_t interval = 1;

  void iterate() {
    if (stream != nullptr) writeFrameIfDue(network, *stream, interval);
    network.iterate();
  }
};

class Hammer {
 public:
  explicit Hammer(const std::string& savePath) : savePath_(savePath) {
    SimulationThread::Options options;
    options.parkPoll = std::chrono::microseconds{0};
    options.leavingPark = [this] { linger(); };
    thread_ = std::make_unique<SimulationThread>(options);
    addDriftingNodes(simulated_.network, 6);
    EXPECT_TRUE(thread_->start([this] { simulated_.iterate(); }));
  }
  // The thread calls back into this object: end it first.
  ~Hammer() { thread_.reset(); }

  void apply(Op op) {
    switch (op) {
      case Op::Go:
        thread_->go();
        model_ = RunModel{false, std::nullopt, 0};
        break;
      case Op::Stop:
        thread_->halt();
        model_ = RunModel{true, std::nullopt, 0};  // the iteration under way may still end
        break;
      case Op::Step:
        thread_->step();
        if (model_.paused) ++model_.stepsSince;
        break;
      case Op::Bracket:
        heldBracket();
        break;
      case Op::Save: {
        const SimulationThread::PauseScope hold(*thread_);
        const WriteResult saved = writeDumpFile(simulated_.network, savePath_);
        EXPECT_TRUE(saved.ok) << saved.describe();
        break;
      }
      case Op::Animate:
        switchAnimation();
        break;
    }
  }

  std::uint32_t iterationCount() {
    const SimulationThread::PauseScope hold(*thread_);
    return simulated_.network.iteration;
  }

  const Tally& tally() const { return tally_; }

 private:
  // Runs on the simulation thread: stays a while, every other time, in the
  // moment just after a release, so that brackets begun then are common.
  // Only widens that moment; no check depends on how long it lasts.
  void linger() {
    if (lingerTurn_++ % 2 != 0) return;
    for (int i = 0; i < 50; ++i) std::this_thread::yield();
  }

  std::size_t streamSize() const {
    return simulated_.stream != nullptr ? simulated_.stream->str().size() : 0;
  }

  void heldBracket() {
    const bool owns = thread_->beginPause();
    EXPECT_EQ(owns, !model_.paused);
    (owns ? tally_.owned : tally_.notOwned)++;
    const Network& net = simulated_.network;
    const std::uint64_t hash = networkHash(net);
    const std::size_t written = streamSize();
    for (int spin = 0; spin < 4; ++spin) {
      std::this_thread::yield();
      if (networkHash(net) != hash || streamSize() != written) {
        ++tally_.moved;
        break;
      }
    }
    checkSteps(net.iteration);
    thread_->endPause(owns);
  }

  // While paused, each Step is one iteration; Steps given before the thread
  // takes the first may merge, so a run of them gives at least one.
  void checkSteps(std::uint32_t count) {
    if (!model_.paused) return;
    if (model_.count && model_.stepsSince > 0) {
      EXPECT_GE(count, *model_.count + 1);
      EXPECT_LE(count, *model_.count + static_cast<std::uint32_t>(model_.stepsSince));
      if (model_.stepsSince == 1) {
        EXPECT_EQ(count, *model_.count + 1);
      }
      ++tally_.stepsChecked;
    } else if (model_.count) {
      EXPECT_EQ(count, *model_.count) << "a paused network moved between brackets";
    }
    model_.count = count;
    model_.stepsSince = 0;
  }

  // As a document's animation switch: the old stream closed and the new one
  // taken inside one bracket.
  void switchAnimation() {
    const SimulationThread::PauseScope hold(*thread_);
    simulated_.interval = 1 + static_cast<std::int32_t>(rng_() % 3);
    simulated_.stream = rng_() % 2 == 0 ? std::make_unique<std::ostringstream>() : nullptr;
  }

  std::string savePath_;
  Simulated simulated_;
  // After what it works on, so that it ends first.
  std::unique_ptr<SimulationThread> thread_;
  RunModel model_;
  Tally tally_;
  std::mt19937 rng_{20240611};
  unsigned lingerTurn_ = 0;  // simulation thread only
};

TEST(PauseBracketStress, NothingMovesWhileABracketIsHeld) {
  test::TempDir dir;
  Hammer hammer(dir.file("stress.dmp"));
  std::mt19937 rng(7);
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    hammer.apply(cycle % kSaveEvery == 0 ? Op::Save : kOpTable[rng() % std::size(kOpTable)]);
  }
  const Tally& t = hammer.tally();
  EXPECT_EQ(t.moved, 0);
  // The run must have covered the paths it is meant to exercise.
  EXPECT_GT(t.owned, 1000);
  EXPECT_GT(t.notOwned, 1000);
  EXPECT_GT(t.stepsChecked, 500);
  EXPECT_GT(hammer.iterationCount(), 1000u);
}

// A thread under a speed limit, or at the end of a Run For, holds itself in
// its park with the pause lifted: brackets must still find it parked and
// keep it so, and a Run For must never go past its count.
TEST(PauseBracketStress, AThreadHoldingItselfStillStandsStillForEveryBracket) {
  SimulationThread::Options options;
  options.parkPoll = std::chrono::microseconds{0};
  Simulated simulated;
  addDriftingNodes(simulated.network, 6);
  SimulationThread thread(options);
  ASSERT_TRUE(thread.start([&] { simulated.iterate(); }));
  const Network& net = simulated.network;
  std::mt19937 rng(11);
  std::optional<std::uint32_t> target;  // where the Run For under way stops
  int moved = 0;
  int ends = 0;
  for (int cycle = 0; cycle < 10000; ++cycle) {
    switch (rng() % 16) {
      case 0:
        thread.setSpeedLimit(rng() % 2 == 0 ? 1000 : 0);
        break;
      case 1:
      case 2: {
        const std::uint32_t count = 1 + rng() % 5;
        {
          const SimulationThread::PauseScope hold(thread);
          target = net.iteration + count;
          thread.runFor(count);
        }
        thread.go();
        break;
      }
      case 3:
        if (rng() % 2 == 0) {
          thread.halt();
        } else {
          thread.endRunFor();
          thread.go();
        }
        target.reset();
        break;
      case 4:
      case 5:
      case 6:
        if (thread.takeRunForEnd()) {
          const SimulationThread::PauseScope hold(thread);
          EXPECT_EQ(net.iteration, target);
          ++ends;
          target.reset();
        }
        break;
      default: {
        const SimulationThread::PauseScope hold(thread);
        const std::uint64_t hash = networkHash(net);
        EXPECT_LE(net.iteration, target.value_or(net.iteration));
        for (int spin = 0; spin < 4; ++spin) std::this_thread::yield();
        moved += networkHash(net) != hash ? 1 : 0;
      }
    }
  }
  thread.stop();
  EXPECT_EQ(moved, 0);
  EXPECT_GT(ends, 50);
}

}  // namespace
}  // namespace vendrel
