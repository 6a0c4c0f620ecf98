/*
 * These tests drive a document that runs its network's simulation on a thread of its own. The
 * tests check how the Go, Stop, Step and Run For commands, the speed limit, saving, opening,
 * animation output and changes applied while running all behave. Every direct look at the network
 * goes through a PauseScope bracket, which holds the simulation thread still while it lasts. The
 * helpers from doc_test_helpers wait on iteration counts, so each test can wait for a state
 * instead of sleeping. Readers on other threads get their turns through ReadNetwork, which takes a
 * stop token.
 */
#include "app/vendrelapp_doc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stop_token>
#include <thread>

#include "files/dump_file.h"
#include "tests/app/doc_test_helpers.h"
#include "tests/app/refusing_stream.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::addDriftingNodes;
using test::iterationCount;
using test::networkHash;
using test::readWholeFile;
using test::runUntil;
using test::TempDir;
using test::waitForPark;

// Each line makes one node, so the open tests expect a node count of 2 from this script.
constexpr const char* kTwoNodeScript = "node a wire 0 0 0 8\nnode b not 16 0 0 8\n";

struct CommandStates {
  bool go;
  bool stop;
  bool operator==(const CommandStates&) const = default;
};

// The state is read through the same update handlers the menu uses: kPaused means Go is enabled
// and Stop is not, and kRunning is the reverse.
CommandStates commandStates(const CVendrelappDoc& doc) {
  CommandUI go;
  CommandUI stop;
  doc.OnUpdateRunGo(go);
  doc.OnUpdateRunStop(stop);
  return {go.enabled, stop.enabled};
}

constexpr CommandStates kPaused{true, false};
constexpr CommandStates kRunning{false, true};

void addNodes(CVendrelappDoc& doc, int count) {
  // The bracket keeps the simulation thread off the network while nodes are added. The same holds
  // in hashOf and nodeCountOf.
  CVendrelappDoc::PauseScope hold(doc);
  addDriftingNodes(doc.GetNetwork(), count);
}

std::uint64_t hashOf(CVendrelappDoc& doc) {
  CVendrelappDoc::PauseScope hold(doc);
  return networkHash(doc.GetNetwork());
}

// Step, then wait for the stepped iteration inside a bracket.
std::uint32_t stepOnce(CVendrelappDoc& doc) {
  doc.OnRunStep();
  return iterationCount(doc);
}

std::size_t nodeCountOf(CVendrelappDoc& doc) {
  CVendrelappDoc::PauseScope hold(doc);
  return doc.GetNetwork().nodeCount();
}

std::size_t linesEqualTo(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  std::size_t n = 0;
  // getline also yields a last line with no newline, so an unterminated "-1" still counts here.
  for (std::string l; std::getline(in, l);) n += (l == line);
  return n;
}

// Only '\n' is counted, so a frame cut off mid-line shows up as a shortfall against the expected
// lines per frame.
std::size_t lineCount(const std::string& text) { return std::ranges::count(text, '\n'); }

// The stream handed to the document, kept readable by the test.
struct CapturedStream {
  std::unique_ptr<std::ostringstream> owned = std::make_unique<std::ostringstream>();
  // The pointer is taken before owned is moved into the document, so text() can still reach the
  // stream afterwards.
  std::ostringstream* raw = owned.get();

  std::string text(CVendrelappDoc& doc) const {
    // The bracket keeps a frame from being written while str() copies the text.
    CVendrelappDoc::PauseScope hold(doc);
    return raw->str();
  }
};

TEST(DocumentRun, NewDocumentParksWithoutIterating) {
  CVendrelappDoc doc;
  addNodes(doc, 3);
  waitForPark(doc);
  EXPECT_EQ(commandStates(doc), kPaused);
  // Reading three times checks that the count stays at 0 rather than just starting there.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(iterationCount(doc), 0u);
  EXPECT_EQ(doc.Flags().pause, 1);
  EXPECT_EQ(doc.Flags().stepGate, 1);
}

TEST(DocumentRun, RenewingRestartsParkedAndLeavesTheNetworkAlone) {
  CVendrelappDoc doc;
  addNodes(doc, 3);
  stepOnce(doc);
  const std::uint64_t before = hashOf(doc);
  doc.SetPathName("/tmp/somewhere/net.inp");

  // OnNewDocument clears the path name and restarts the thread parked. The network, with its count
  // of 1 from the earlier step, is left as it was.
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.GetPathName(), "");
  waitForPark(doc);
  EXPECT_EQ(commandStates(doc), kPaused);
  // Ending the parked old thread must not have advanced the network.
  EXPECT_EQ(hashOf(doc), before);
  EXPECT_EQ(iterationCount(doc), 1u);
}

TEST(DocumentRun, EachStepAdvancesTheCountByExactlyOne) {
  CVendrelappDoc doc;
  addNodes(doc, 2);
  for (std::uint32_t n = 1; n <= 5; ++n) {
    doc.OnRunStep();
    // OnRunStep returns with the document paused again and its count exactly one higher.
    EXPECT_EQ(commandStates(doc), kPaused);
    EXPECT_EQ(iterationCount(doc), n);
  }
}

TEST(DocumentRun, GoRunsUntilStopAndTheCommandsFollow) {
  CVendrelappDoc doc;
  addNodes(doc, 2);
  doc.OnRunGo();
  EXPECT_EQ(commandStates(doc), kRunning);
  EXPECT_GE(runUntil(doc, 50), 50u);

  doc.OnRunStop();
  EXPECT_EQ(commandStates(doc), kPaused);
  const std::uint32_t stoppedAt = iterationCount(doc);
  // Three reads at the same value show that the thread really stopped, not just that Go's button
  // changed.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(iterationCount(doc), stoppedAt);

  doc.OnRunGo();
  EXPECT_GE(runUntil(doc, stoppedAt + 10), stoppedAt + 10);
}

TEST(DocumentRun, AReleaseWakesTheParkWithoutWaitingForItsPoll) {
  // The park polls once an hour here: Step, Go, every bracket while running
  // and closing finish only because each release wakes the thread.
  CVendrelappDoc::Options slowPoll;
  // If any of the waits below depended on this hour-long poll, the test would hang instead of
  // finishing.
  slowPoll.parkPoll = std::chrono::hours(1);
  CVendrelappDoc doc(slowPoll);
  addNodes(doc, 2);
  EXPECT_EQ(stepOnce(doc), 1u);
  EXPECT_EQ(stepOnce(doc), 2u);
  doc.OnRunGo();
  EXPECT_GE(runUntil(doc, 200), 200u);  // a bracket per count read, each released at once
}

TEST(DocumentRun, TheIterationCountIsPublishedWithoutABracket) {
  CVendrelappDoc doc;
  addNodes(doc, 2);
  EXPECT_EQ(doc.IterationCount(), 0u);
  doc.OnRunStep();
  const std::uint32_t counted = iterationCount(doc);  // once the step is done
  EXPECT_EQ(counted, 1u);
  // The count read without a bracket matches the bracketed one once the step is done.
  EXPECT_EQ(doc.IterationCount(), counted);
}

// Waits on the document's own state until a Run For has made its count.
std::uint32_t waitForRunForEnd(CVendrelappDoc& doc) {
  // There is no timeout, so a Run For that never reaches its count hangs the test here.
  for (;;) {
    if (const auto end = doc.TakeRunForEnd()) return *end;
    std::this_thread::yield();
  }
}

TEST(DocumentRun, ASpeedLimitOfTenMakesAtMostTenIterationsASecond) {
  using Clock = std::chrono::steady_clock;
  CVendrelappDoc doc;
  addNodes(doc, 2);
  doc.SetSpeedLimit(10);
  doc.OnRunGo();
  EXPECT_EQ(commandStates(doc), kRunning);
  while (doc.IterationCount() == 0) std::this_thread::yield();
  const Clock::time_point from = Clock::now();
  const std::uint32_t first = doc.IterationCount();
  std::this_thread::sleep_until(from + std::chrono::seconds(1));
  const std::uint32_t last = doc.IterationCount();
  const Clock::duration window = Clock::now() - from;
  // Iterations first + 1 to last were all published within the window, each
  // more than a period (a tenth of a second) after the one before: over a
  // second of this clock, at most 10 of them.
  if (last > first) {
    // The gaps between iterations first + 1 and last number last - first - 1, and each is over 100
    // ms. With last - first = 11, the product is 1000 ms, which passes only if the window lasted
    // past a second.
    EXPECT_LT((last - first - 1) * std::chrono::milliseconds(100), window) << last - first;
  }
  doc.OnRunStop();
  EXPECT_EQ(commandStates(doc), kPaused);
}

TEST(DocumentRun, RunForStopsAtExactlyTheCountAndTheSpeedChangesNoResult) {
  CVendrelappDoc paced;
  CVendrelappDoc full;
  addNodes(paced, 5);
  addNodes(full, 5);
  paced.SetSpeedLimit(1000);
  // RunFor returns the count it will stop at, here 0 + 25.
  EXPECT_EQ(paced.RunFor(25), 25u);
  EXPECT_EQ(full.RunFor(25), 25u);
  for (CVendrelappDoc* doc : {&paced, &full}) {
    EXPECT_EQ(waitForRunForEnd(*doc), 25u);
    EXPECT_EQ(commandStates(*doc), kPaused);
    EXPECT_EQ(iterationCount(*doc), 25u);  // nothing slipped in after the end
    EXPECT_EQ(doc->RunForCount(), 25u);
    EXPECT_EQ(doc->TakeRunForEnd(), std::nullopt) << "said once";
  }
  // Pacing changes only the timing, so both networks end in the same state.
  EXPECT_EQ(hashOf(paced), hashOf(full));

  // From a running network, the count starts at the next iteration boundary.
  full.OnRunGo();
  runUntil(full, 40);
  const std::uint32_t end = full.RunFor(300);
  // The count was already at least 40 when RunFor(300) was called, so the end is at least 340.
  EXPECT_GE(end, 340u);
  EXPECT_EQ(waitForRunForEnd(full), end);
  EXPECT_EQ(iterationCount(full), end);
}

TEST(DocumentRun, StopAndGoEndARunForAndStepsAreNotHeldByTheLimit) {
  CVendrelappDoc doc;
  addNodes(doc, 2);
  // At one iteration a second, RunFor(1'000'000) is still running when Stop comes. The stop ends
  // it without a Run For end to take.
  doc.SetSpeedLimit(1);
  doc.RunFor(1'000'000);
  doc.OnRunStop();
  EXPECT_EQ(commandStates(doc), kPaused);
  const std::uint32_t stopped = iterationCount(doc);
  EXPECT_EQ(doc.TakeRunForEnd(), std::nullopt);
  // Steps while stopped are made at once, one each, whatever the limit.
  EXPECT_EQ(stepOnce(doc), stopped + 1);
  EXPECT_EQ(stepOnce(doc), stopped + 2);
  // Go runs on without end: past a Run For's count too.
  doc.SetSpeedLimit(0);
  // The Run For of 3 is overridden by Go, which runs past it and reports no end.
  doc.RunFor(3);
  doc.OnRunGo();
  EXPECT_GE(runUntil(doc, stopped + 50), stopped + 50);
  EXPECT_EQ(commandStates(doc), kRunning);
  EXPECT_EQ(doc.TakeRunForEnd(), std::nullopt);
}

TEST(DocumentReaders, AReaderOnAnotherThreadSeesTheNetworkStandStillAtItsTurns) {
  // The reader takes its turns while the simulation runs and this thread,
  // as the interface would, opens brackets, stops, steps and restarts it.
  CVendrelappDoc doc;
  addNodes(doc, 40);
  doc.OnRunGo();
  std::atomic<bool> done{false};
  int reads = 0;
  int moved = 0;
  std::thread reader([&] {
    while (!done.load()) {
      // A default stop_token has no stop state, so this reader never gives up waiting for its
      // turn.
      const bool read = doc.ReadNetwork(std::stop_token{}, [&](const Network& network) {
        const std::uint64_t hash = networkHash(network);
        for (int spin = 0; spin < 4; ++spin) std::this_thread::yield();
        // The network is hashed twice, with yields between. A difference means it moved during the
        // reader's turn, and moved must stay 0.
        moved += networkHash(network) != hash ? 1 : 0;
      });
      reads += read ? 1 : 0;
    }
  });
  std::uint32_t last = 0;
  for (int round = 0; round < 60; ++round) {
    {
      CVendrelappDoc::PauseScope hold(doc);
      last = doc.GetNetwork().iteration;
    }
    // Over 60 rounds this stops, steps and restarts the run three times each, while the reader
    // keeps taking turns.
    if (round % 20 == 10) doc.OnRunStop();
    if (round % 20 == 15) doc.OnRunStep();
    if (round % 20 == 19) doc.OnRunGo();
  }
  done.store(true);
  reader.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(moved, 0);
  EXPECT_GT(last, 0u);
}

TEST(DocumentReaders, AReaderWaitingForItsTurnGivesUpWhenAsked) {
  CVendrelappDoc doc;
  addNodes(doc, 2);
  std::stop_source stop;
  bool called = false;
  bool read = true;
  {
    // The bracket holds the network: the reader waits until told to stop.
    CVendrelappDoc::PauseScope hold(doc);
    // The stop may be requested before the reader starts waiting. Either way, ReadNetwork is
    // expected to return false without calling the callback.
    std::thread reader([&] { read = doc.ReadNetwork(stop.get_token(), [&](const Network&) { called = true; }); });
    stop.request_stop();
    reader.join();
  }
  EXPECT_FALSE(read);
  EXPECT_FALSE(called);
  // Once the bracket is over, a reader gets its turn.
  EXPECT_TRUE(doc.ReadNetwork(std::stop_token{}, [&](const Network& network) { called = network.nodeCount() == 2; }));
  EXPECT_TRUE(called);
}

TEST(DocumentSave, StopThenSaveWritesTheNetworkAsItStands) {
  TempDir dir;
  CVendrelappDoc doc;
  addNodes(doc, 4);
  doc.OnRunGo();
  runUntil(doc, 20);
  doc.OnRunStop();
  // The second save, with no iteration between, must give the same bytes.
  ASSERT_TRUE(doc.OnSaveDocument(dir.file("first.dmp"))) << doc.LastWriteResult().describe();
  ASSERT_TRUE(doc.OnSaveDocument(dir.file("second.dmp")));
  const std::string first = readWholeFile(dir.file("first.dmp"));
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, readWholeFile(dir.file("second.dmp")));

  CVendrelappDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(dir.file("first.dmp")));
  // Opening the ".dmp" file back gives the four nodes.
  EXPECT_EQ(nodeCountOf(reopened), 4u);
}

TEST(DocumentSave, KeepsTheRunStateItFinds) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "running" : "stopped");
    TempDir dir;
    CVendrelappDoc doc;
    addNodes(doc, 3);
    if (running) doc.OnRunGo();
    doc.SetModifiedFlag(true);

    ASSERT_TRUE(doc.OnSaveDocument(dir.file("net.dmp")));
    // A successful save clears the modified flag and leaves the run as it was: running or stopped.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(commandStates(doc), running ? kRunning : kPaused);
    const std::uint32_t count = iterationCount(doc);
    if (running) {
      EXPECT_GE(runUntil(doc, count + 5), count + 5);
    } else {
      EXPECT_EQ(iterationCount(doc), count);
    }
  }
}

TEST(DocumentSave, AFailedWriteIsReportedAndTheRunGoesOn) {
  TempDir dir;
  CVendrelappDoc doc;
  addNodes(doc, 2);
  doc.OnRunGo();
  doc.SetModifiedFlag(true);
  // The directory does not exist, so opening for write fails.
  const std::string path = dir.file("no-such-dir/net.dmp");

  EXPECT_FALSE(doc.OnSaveDocument(path));
  EXPECT_FALSE(doc.LastWriteResult().ok);
  EXPECT_NE(doc.LastWriteResult().systemError, 0);
  // The failure description names the path, the modified flag stays set, and the simulation keeps
  // running.
  EXPECT_NE(doc.LastWriteResult().describe().find(path), std::string::npos);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(commandStates(doc), kRunning);
}

// Changes the working directory for one scope, for paths with no directory.
class InDirectory {
 public:
  // The working directory belongs to the whole process, so every thread sees the change until the
  // destructor restores the saved one.
  explicit InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(DocumentOpen, ChoosesTheReaderByTheLastFourCharacters) {
  TempDir dir;
  for (const char* name : {"net.INP", ".inp", "net.txt", "x.in", "dmp"}) dir.write(name, kTwoNodeScript);
  {
    CVendrelappDoc source;
    // The ".Dmp" file is made by opening the script and saving it, so both readers have an input.
    ASSERT_TRUE(source.OnOpenDocument(dir.file("net.INP")));
    ASSERT_TRUE(source.OnSaveDocument(dir.file("net.Dmp")));
  }
  const struct Case {
    const char* path;
    bool accepted;
  } cases[] = {{"net.INP", true}, {"net.Dmp", true}, {".inp", true},
               {"net.txt", false}, {"x.in", false}, {"dmp", false}};

  InDirectory here(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CVendrelappDoc doc;
    EXPECT_EQ(doc.OnOpenDocument(c.path), c.accepted);
    // A rejected open leaves the document empty, unmodified and at count 0.
    EXPECT_EQ(nodeCountOf(doc), c.accepted ? 2u : 0u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(iterationCount(doc), 0u);
  }
}

TEST(DocumentOpen, AMissingFileFailsAndAPartOfAFileStillOpens) {
  TempDir dir;
  CVendrelappDoc missing;
  EXPECT_FALSE(missing.OnOpenDocument(dir.file("missing.inp")));
  EXPECT_FALSE(missing.LastReadResult().opened());

  CVendrelappDoc partial;
  // The second line has "zero" where a number belongs. The open still succeeds, with the first
  // node and a Partial status.
  const std::string path = dir.write("partial.inp", "node a wire 0 0 0 8\nnode b wire 16 zero 0 8\n");
  EXPECT_TRUE(partial.OnOpenDocument(path));
  EXPECT_EQ(partial.LastReadResult().status, ReadResult::Status::Partial);
  EXPECT_EQ(nodeCountOf(partial), 1u);
  EXPECT_FALSE(partial.IsModified());
}

// A frame is written before the iteration, whenever the count is a multiple of the interval. For
// example, with interval 3, the three steps after 7 see counts 7, 8 and 9, and only 9 gets a
// frame.
TEST(DocumentAnimation, FramesComeBeforeIterationsAtMultiplesOfTheInterval) {
  const struct Case {
    std::int32_t interval;
    std::uint32_t stepsBefore;  // before the output is switched on
    std::uint32_t stepsAfter;
    std::size_t frames;
  } cases[] = {
      {1, 0, 3, 3},  // counts 0, 1, 2
      {2, 0, 5, 3},  // counts 0, 2, 4
      {3, 7, 3, 1},  // counts 7, 8, 9: only 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    CVendrelappDoc doc;
    addNodes(doc, 2);
    for (std::uint32_t i = 0; i < c.stepsBefore; ++i) stepOnce(doc);
    CapturedStream out;
    ASSERT_TRUE(doc.SetAnimation(std::move(out.owned), c.interval));
    for (std::uint32_t i = 0; i < c.stepsAfter; ++i) stepOnce(doc);

    const std::string text = out.text(doc);
    EXPECT_EQ(linesEqualTo(text, "-1"), c.frames);
    // With two nodes, each frame is two node lines and the "-1" end mark.
    EXPECT_EQ(lineCount(text), c.frames * 3);  // two node lines and the end mark
  }
}

TEST(DocumentAnimation, TheDefaultIntervalGivesFramesAtCounts0_3000_6000) {
  // Thousands of brackets: a park that only yields keeps them quick.
  CVendrelappDoc::Options quickPark;
  quickPark.parkPoll = std::chrono::microseconds{0};
  CVendrelappDoc doc(quickPark);
  addNodes(doc, 1);
  CapturedStream out;
  ASSERT_TRUE(doc.SetAnimation(std::move(out.owned), CVendrelappDoc::kDefaultFrameInterval));
  doc.OnRunGo();
  runUntil(doc, 6001);
  doc.OnRunStop();
  const std::uint32_t count = iterationCount(doc);
  // Frames come at counts 0, 3000, 6000 and so on, so a count of 6001 gives (6001 + 2999) / 3000 =
  // 3.
  EXPECT_EQ(linesEqualTo(out.text(doc), "-1"), (count + 2999) / 3000);
}

TEST(DocumentAnimation, ReplacingTheStreamClosesTheOldOneAndAFailedOneLeavesNone) {
  TempDir dir;
  CVendrelappDoc doc;
  addNodes(doc, 1);
  const std::string first = dir.file("first.anm");
  ASSERT_TRUE(doc.SetAnimation(std::make_unique<std::ofstream>(first), 1));
  stepOnce(doc);
  stepOnce(doc);
  EXPECT_EQ(linesEqualTo(readWholeFile(first), "-1"), 2u);

  // The ofstream for a missing directory fails to open, so SetAnimation returns false. The
  // interval of 5 is still kept, and the old file gets no more frames.
  EXPECT_FALSE(doc.SetAnimation(std::make_unique<std::ofstream>(dir.file("no-dir/x.anm")), 5));
  EXPECT_EQ(doc.FrameInterval(), 5);
  stepOnce(doc);
  EXPECT_EQ(linesEqualTo(readWholeFile(first), "-1"), 2u);

  EXPECT_FALSE(doc.SetAnimation(nullptr, 0));
  // A null stream with interval 0 returns false, and the interval then reads 1.
  EXPECT_EQ(doc.FrameInterval(), 1);
}

TEST(DocumentAnimation, StartingTheSameFileAgainWhileRunningStartsItAnew) {
  TempDir dir;
  CVendrelappDoc doc;
  addNodes(doc, 3);
  const std::string path = dir.file("run.anm");
  ASSERT_TRUE(doc.StartAnimation(path, 1).ok);
  doc.OnRunGo();
  for (int round = 0; round < 20; ++round) {
    runUntil(doc, iterationCount(doc) + 3);
    // Restarting the same path twenty times while the run goes on must leave one whole file.
    ASSERT_TRUE(doc.StartAnimation(path, 1).ok);
  }
  runUntil(doc, iterationCount(doc) + 3);
  doc.OnRunStop();
  const std::string text = readWholeFile(path);
  // Truncating under a stream that still wrote would leave a hole of zero
  // bytes and a frame cut in two.
  EXPECT_EQ(text.find('\0'), std::string::npos);
  const std::size_t frames = linesEqualTo(text, "-1");
  ASSERT_GE(frames, 3u);
  // With three nodes, a frame is four lines.
  EXPECT_EQ(lineCount(text), frames * 4);
}

TEST(DocumentAnimation, AFileThatCannotBeOpenedEndsTheAnimationAndSaysWhy) {
  TempDir dir;
  CVendrelappDoc doc;
  addNodes(doc, 1);
  const std::string first = dir.file("first.anm");
  ASSERT_TRUE(doc.StartAnimation(first, 1).ok);
  stepOnce(doc);
  const WriteResult failed = doc.StartAnimation(dir.file("no-dir/x.anm"), 7);
  EXPECT_FALSE(failed.ok);
  // The old animation ends too: after its one frame at count 0, a later step writes nothing to it.
  EXPECT_EQ(failed.systemError, ENOENT);
  EXPECT_EQ(doc.FrameInterval(), 7);
  stepOnce(doc);
  EXPECT_EQ(linesEqualTo(readWholeFile(first), "-1"), 1u);
}

// The frames of iterations 0, 1 and 2 of `doc`'s network, one a step.
std::string firstThreeFrames(CVendrelappDoc& doc) {
  auto text = std::make_unique<std::ostringstream>();
  // The pointer is taken before ownership moves into the document, and read under a bracket below.
  std::ostringstream* out = text.get();
  doc.SetAnimation(std::move(text), 1);
  for (int i = 0; i < 3; ++i) stepOnce(doc);
  CVendrelappDoc::PauseScope hold(doc);
  return out->str();
}

// The disk fills up in the middle of the third frame while the network runs
// and the interface keeps taking brackets (each lifts the pause it set).
TEST(DocumentAnimation, AFrameThatCannotBeWrittenStopsTheRunAndTheWritingAndIsKeptForTheShell) {
  CVendrelappDoc reference;
  addNodes(reference, 3);
  const std::string frames = firstThreeFrames(reference);
  // This is the offset just past the second "-1\n" (its 3 bytes included). A limit of twoFrames +
  // 4 takes the first two frames and 4 bytes of the third.
  const std::size_t twoFrames = frames.find("-1\n", frames.find("-1\n") + 1) + 3;
  // The third frame must be longer than 4 bytes, so that the refusal falls inside it.
  ASSERT_LT(twoFrames + 4, frames.size());

  CVendrelappDoc doc;
  addNodes(doc, 3);
  auto probe = std::make_shared<test::StreamProbe>();
  ASSERT_TRUE(doc.SetAnimation(std::make_unique<test::RefusingStream>(probe, twoFrames + 4), 1));
  doc.OnRunGo();
  while (doc.IsRunning()) CVendrelappDoc::PauseScope hold(doc);

  EXPECT_EQ(commandStates(doc), kPaused);
  EXPECT_FALSE(doc.IsAnimating());
  // The frame for count 2 failed before iteration 2 ran, so the count stays at 2.
  EXPECT_EQ(iterationCount(doc), 2u) << "not iterated past the failed frame";
  const int refusals = probe->refusals;
  EXPECT_GE(refusals, 1);
  EXPECT_EQ(probe->taken, frames.substr(0, twoFrames + 4));

  const auto failure = doc.TakeAnimationFailure();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->iteration, 2u);
  EXPECT_EQ(failure->systemError, ENOSPC);
  // By the time the failure is taken, the stream has been destroyed; the probe outlives it through
  // its shared_ptr.
  EXPECT_TRUE(probe->destroyed);
  EXPECT_EQ(doc.TakeAnimationFailure(), std::nullopt) << "taken once";
  EXPECT_EQ(commandStates(doc), kPaused);
  EXPECT_EQ(iterationCount(doc), 2u);

  // The run goes on when asked, with no animation and nothing written.
  doc.OnRunGo();
  EXPECT_GE(runUntil(doc, 10), 10u);
  // No further writes reached the probe once the animation had ended.
  EXPECT_EQ(probe->refusals, refusals);
  EXPECT_EQ(probe->taken.size(), twoFrames + 4);
}

TEST(DocumentApplyChanges, CutsNodesOutOfARunningNetworkAndKeepsItRunning) {
  TempDir dir;
  CVendrelappDoc doc;
  addNodes(doc, 4);
  doc.OnRunGo();
  runUntil(doc, 5);
  // The change script's region spans -1e9 to 1e9, and every node is expected gone, with the run
  // still going.
  const ReadResult result = doc.ApplyChanges(dir.write("cut.rpl", "exc -1e9 -1e9 1e9 1e9\n"));
  EXPECT_TRUE(result.complete()) << result.describe();
  EXPECT_EQ(nodeCountOf(doc), 0u);
  EXPECT_EQ(commandStates(doc), kRunning);
}

TEST(DocumentLifecycle, StopThreadEndsARunningThreadAfterItsIteration) {
  CVendrelappDoc doc;
  addNodes(doc, 2);
  doc.OnRunGo();
  runUntil(doc, 3);
  doc.StopThread();
  EXPECT_EQ(doc.Flags().finished, 1);
  EXPECT_FALSE(doc.IsThreadRunning());
  // The thread has ended, so the network is read here without a bracket. BeginPause then returns
  // false and nothing iterates.
  const std::uint32_t count = doc.GetNetwork().iteration;
  EXPECT_FALSE(doc.BeginPause());
  EXPECT_EQ(doc.GetNetwork().iteration, count);
}

TEST(DocumentLifecycle, ClosingRunningDocumentsLeavesEveryFrameWhole) {
  TempDir dir;
  for (int i = 0; i < 20; ++i) {
    const std::string path = dir.file("run" + std::to_string(i) + ".anm");
    {
      // Destroying the document while it runs must leave each file ending on a whole frame.
      auto doc = std::make_unique<CVendrelappDoc>();
      addNodes(*doc, 3);
      ASSERT_TRUE(doc->SetAnimation(std::make_unique<std::ofstream>(path), 1));
      doc->OnRunGo();
      runUntil(*doc, 2);
    }
    const std::string text = readWholeFile(path);
    const std::size_t frames = linesEqualTo(text, "-1");
    ASSERT_GE(frames, 2u);
    EXPECT_EQ(lineCount(text), frames * 4) << "a frame was cut short";
    EXPECT_EQ(text.substr(text.size() - 3), "-1\n");
  }
}

TEST(DocumentLifecycle, AThreadThatCannotStartMakesOpeningFail) {
  TempDir dir;
  CVendrelappDoc::Options options;
  // The start hook throws as a thread start would when resources run out.
  options.startThread = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  CVendrelappDoc doc(options);
  EXPECT_FALSE(doc.IsThreadRunning());
  EXPECT_EQ(doc.ThreadError(), std::errc::resource_unavailable_try_again);
  EXPECT_FALSE(doc.OnOpenDocument(dir.write("net.inp", kTwoNodeScript)));
  EXPECT_FALSE(doc.OnNewDocument());
  // StopThread must still be callable with no thread ever started.
  EXPECT_FALSE(doc.BeginPause());  // returns at once: there is nothing to wait for
  doc.StopThread();
}

}  // namespace
}  // namespace vendrel
