// Files as an attacker or a damaged disk would make them. Whatever a file
// holds, reading it ends, builds a network that keeps its rules (symmetric
// links, finite numbers where the file gave finite ones) and says what
// happened; saving never loses the file that was there.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "files/animation_file.h"
#include "files/change_file.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "fuzz/network_checks.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace vendrel {
namespace {

using fuzz::allFinite;
using test::nodesInWalkOrder;
using Status = ReadResult::Status;
using Reader = ReadResult (*)(const std::string&, Network&);

// Each linked pair is counted once at each end, so a single link between two nodes counts as 2.
std::size_t linkedPorts(const Network& net) {
  std::size_t count = 0;
  for (const Node* n : nodesInWalkOrder(net)) {
    for (const Link& l : n->links) count += l.partner != nullptr ? 1 : 0;
  }
  return count;
}

// Runs the network for a while: links stay symmetric, finite stays finite.
void expectSoundRun(Network& net, const std::string& what) {
  // Finiteness is required after the run only if the network was finite before it; the first
  // iteration that breaks it stops this helper through ASSERT.
  const bool finite = allFinite(net);
  for (int i = 0; i < 20; ++i) {
    net.iterate();
    test::expectLinksSymmetric(net);
    if (finite) {
      ASSERT_TRUE(allFinite(net)) << what << ": iteration " << i;
    }
  }
}

// What a read must have said.
struct Expected {
  Status status;
  // The count after the read, including any nodes the build function added first.
  std::size_t nodes;
  std::size_t line = 0;       // for Partial
  std::string message = "";  // found in the problem (Partial) or the first warning
};

void expectResult(const ReadResult& r, const Network& net, const Expected& e) {
  EXPECT_EQ(r.status, e.status) << r.describe();
  EXPECT_EQ(net.nodeCount(), e.nodes);
  // A complete read must report no line and no problem; any other status must report the expected
  // line.
  if (e.status == Status::Complete) {
    EXPECT_EQ(r.line, 0u);
    EXPECT_EQ(r.problem, "");
  } else {
    EXPECT_EQ(r.line, e.line) << r.describe();
  }
  if (e.message.empty()) return;
  // The message is looked for in the problem of a partial read, and otherwise in the first
  // warning, or in an empty string if there is none.
  const std::string said = e.status == Status::Partial ? r.problem : r.warnings.empty() ? "" : r.warnings[0];
  EXPECT_NE(said.find(e.message), std::string::npos) << "said: " << said;
}

// Bytes of every value from a fixed sequence, after one that no number or
// keyword begins with.
std::string binaryGarbage(std::size_t size) {
  std::string bytes = "\x7f";
  std::uint32_t state = 12345;
  while (bytes.size() < size) {
    // Each step updates a 32-bit state that wraps on overflow. The fixed start gives the same
    // bytes on every run.
    state = state * 1103515245u + 12345u;
    // The top eight bits of the state become the next byte, so any byte value can appear, NUL and
    // line ends included.
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

struct Case {
  const char* what;
  std::string text;
  Expected expected;
  // Runs after the read has been checked, for facts the status and counts cannot show.
  std::function<void(Network&)> check = nullptr;
};

class Hostile : public ::testing::Test {
 protected:
  // Reads `c` with `reader` into a network `build` made first, checks what
  // was said and built, and runs it.
  void run(const Case& c, Reader reader, const std::function<void(Network&)>& build = nullptr) {
    SCOPED_TRACE(c.what);
    Network net;
    // Change files need a network to act on, so the base network is built before reading.
    if (build) build(net);
    // Every case writes to the same file name, replacing what the case before it wrote.
    const ReadResult r = reader(dir.write("hostile.file", c.text), net);
    expectResult(r, net, c.expected);
    if (c.check) c.check(net);
    test::expectLinksSymmetric(net);
    // The network is then iterated, to check that what the file built still keeps its rules while
    // it runs.
    expectSoundRun(net, c.what);
  }

  test::TempDir dir;
};

TEST_F(Hostile, InputScripts) {
  const Case cases[] = {
      {"positions of 1e308 and -1e308, linked",
       "node a wire 1e308 -1e308 0 8 node b not -1e308 1e308 0 8 connect a b", {Status::Complete, 2},
       [](Network& net) { EXPECT_EQ(linkedPorts(net), 2u); }},
      {"sizes of 1e308 and -1e308",
       "node a wire 0 0 0 1e308 node b fuse 1 0 0 -1e308 node c creator 40 0 0 1e308 setnum c 5",
       {Status::Complete, 3}},
      {"angles of 1e308 and -1e308 come into one turn", "node a wire 0 0 1e308 8 node b wire 16 0 -1e308 8",
       {Status::Complete, 2},
       [](Network& net) {
         for (const Node* n : nodesInWalkOrder(net)) {
           EXPECT_GE(n->angle, 0);
           EXPECT_LT(n->angle, kTwoPi);
         }
       }},
      {"negative and zero sizes",
       "node a wire 0 0 0 -8 node b wire 4 0 0 0 node c creator 0 4 0 -8 node d detect 0 -4 0 0 "
       "connect a b connect c d setnum c 5",
       {Status::Complete, 4}},
      {"a number beyond the doubles stops the read", "node a wire 0 0 0 8\nnode b wire 1e309 0 0 8",
       {Status::Partial, 1, 2, "expected a real number for x, found '1e309'"}},
      {"a size beyond the doubles stops the read", "node a wire 0 0 0 -1e309",
       {Status::Partial, 0, 1, "expected a real number for the size, found '-1e309'"}},
      {"words with NUL bytes are not keywords", std::string("node\0 a wire 0 0 0 8", 20), {Status::Complete, 0}},
      {"binary garbage is a run of unknown words", binaryGarbage(4096), {Status::Complete, 0}},
      {"an empty file", "", {Status::Complete, 0}},
  };
  for (const Case& c : cases) run(c, readInputFile);
}

// One dump record; links are {partner port, partner id} as written.
std::string record(const std::string& kind, const std::string& reals, const std::string& id,
                   const std::vector<std::string>& links = {"0 0", "0 0", "0 0", "0 0"}) {
  // reals holds both real lines: "x y angle" and then "vx vy spin size".
  std::string text = kind + " " + reals + " \n0 0 0 0 \n0 \n" + id + " \n";
  for (const std::string& link : links) text += link + "\n";
  return text + "\n";
}

const std::string kAtRest = "0 0 0 \n0 0 0 8";  // x y angle, then vx vy spin size

TEST_F(Hostile, Dumps) {
  // Id 2's port 3 names port 1 of id 1, so record 1's port 1 link would match if its partner port
  // were in range.
  const std::string partner = record("2", "16 0 0 \n0 0 0 8", "2", {"0 0", "0 0", "0 0", "1 1"});
  const Case cases[] = {
      {"partner port 4", record("2", kAtRest, "1", {"0 0", "4 2", "0 0", "0 0"}) + partner,
       {Status::Complete, 2, 0, "partner port 4 is not 0 to 3"}, [](Network& net) { EXPECT_EQ(linkedPorts(net), 0u); }},
      {"partner port 4294967295", record("2", kAtRest, "1", {"0 0", "4294967295 2", "0 0", "0 0"}) + partner,
       {Status::Complete, 2, 0, "partner port 4294967295 is not 0 to 3"},
       [](Network& net) { EXPECT_EQ(linkedPorts(net), 0u); }},
      {"partner port beyond 32 bits", record("2", kAtRest, "1", {"0 0", "4294967296 2", "0 0", "0 0"}),
       {Status::Partial, 0, 7, "expected a partner port for port 1, found '4294967296'"}},
      {"kind 2147483647 is kept and does nothing",
       record("2147483647", kAtRest, "1") + record("11", "0 -16 0 \n0 0 0 8", "2"), {Status::Complete, 2},
       [](Network& net) {
         std::ostringstream frame;
         writeAnimationFrame(net, frame);
         // An animation frame starts with the kind code, kept as read.
         EXPECT_EQ(frame.str().substr(0, 13), "2147483647 0 ");
         net.iterate();
         net.iterate();
         // The detect facing it reads the code, wrapped as signals wrap.
         EXPECT_EQ(nodesInWalkOrder(net)[1]->signal[2], -3);
       }},
      {"kind beyond 32 bits", record("2147483648", kAtRest, "1"),
       {Status::Partial, 0, 1, "expected a kind code, found '2147483648'"}},
      {"positions, sizes and angles of 1e308 and -1e308",
       record("23", "1e308 -1e308 1e308 \n1e308 -1e308 1e308 1e308", "1") +
           record("20", "-1e308 1e308 -1e308 \n0 0 -1e308 -1e308", "2"),
       {Status::Complete, 2},
       [](Network& net) { EXPECT_EQ(nodesInWalkOrder(net)[0]->angle, 1e308) << "dump angles are kept as read"; }},
      {"negative and zero sizes", record("5", "0 0 0 \n0 0 0 -8", "1") + record("20", "0 0 0 \n0 0 0 0", "2"),
       {Status::Complete, 2}},
      {"a real beyond the doubles", record("2", "1e400 0 0 \n0 0 0 8", "1"),
       {Status::Partial, 0, 1, "expected a real number for x, found '1e400'"}},
      {"binary garbage", binaryGarbage(4096), {Status::Partial, 0, 1, "expected a kind code, found '"}},
      {"an empty file", "", {Status::Complete, 0}},
  };
  for (const Case& c : cases) run(c, readDumpFile);
}

// The network change files below are applied to: a lit, linked pair.
void changeBase(Network& net) {
  Node* a = test::place(net, kWire, 0, 0, kHalfPi);
  Node* b = test::place(net, kNot, 16, 0, kHalfPi);
  // connect links the pair at both ends, so the base already has 2 linked ports.
  connect(*a, *b);
  a->nextSignal[0] = 1;
}

TEST_F(Hostile, ChangeFiles) {
  const Case cases[] = {
      {"rep far away finds nothing", "rep 1e308 -1e308 not 1 rep -1e308 1e308 creator 3", {Status::Complete, 2},
       [](Network& net) { EXPECT_EQ(nodesInWalkOrder(net)[0]->kind, kWire); }},
      {"exc over the whole plane", "exc -1e308 -1e308 1e308 1e308", {Status::Complete, 0}},
      {"exc with corners swapped", "exc 1e308 1e308 -1e308 -1e308", {Status::Complete, 2}},
      {"quarter turns 4294967295 and -1 are three", "rep 0 0 wire 4294967295 rep 16 0 not -1", {Status::Complete, 2},
       [](Network& net) {
         // Both 4294967295 and -1 are 3 mod 4, and the angle becomes three quarter turns whatever
         // it was before.
         for (const Node* n : nodesInWalkOrder(net)) EXPECT_NEAR(n->angle, 3 * kHalfPi, 1e-12);
         // Replacing the kind and turn keeps the existing link at both ends.
         EXPECT_EQ(linkedPorts(net), 2u);
       }},
      {"quarter turns beyond 32 bits", "rep 0 0 not 4294967296",
       {Status::Partial, 2, 1, "expected a whole number of quarter turns, found '4294967296'"},
       [](Network& net) { EXPECT_EQ(nodesInWalkOrder(net)[0]->kind, kWire); }},
      {"a corner beyond the doubles", "exc -1e309 0 1 1",
       {Status::Partial, 2, 1, "expected a real number for x1, found '-1e309'"}},
      {"a corner that is not a number", "exc nan 0 1 1",
       {Status::Partial, 2, 1, "expected a real number for x1, found 'nan'"}},
      {"binary garbage", binaryGarbage(4096), {Status::Complete, 2}},
      {"an empty file", "", {Status::Complete, 2}},
  };
  for (const Case& c : cases) run(c, applyChangeFile, changeBase);
}

TEST_F(Hostile, ThousandsOfNodesOnOneSpotPushEachOtherApart) {
  std::string script;
  // All 3000 wires sit at the same point, where no direction apart is given by their positions.
  for (int i = 0; i < 3000; ++i) script += "node n" + std::to_string(i) + " wire 5 5 0 8\n";
  Network net;
  ASSERT_TRUE(readInputFile(dir.write("crowd.inp", script), net).complete());
  ASSERT_EQ(net.nodeCount(), 3000u);
  for (int i = 0; i < 3; ++i) net.iterate();
  ASSERT_TRUE(allFinite(net));
  double spread = 0;
  for (const Node* n : nodesInWalkOrder(net)) spread = std::max(spread, std::fabs(n->x - 5));
  // At least one node must be more than 1 away from x 5 after three iterations, and every value
  // must stay finite.
  EXPECT_GT(spread, 1.0) << "nodes on one spot are pushed apart";
}

// A file cut off after each byte of its last statement: whatever was read
// in full stays, the cut statement has no effect, and a cut inside it says
// on which of its lines reading stopped.
struct CutCase {
  const char* what;
  Reader reader;
  std::function<void(Network&)> base;
  std::string before;    // read in full
  std::string last;      // cut at every byte
  // Cuts shorter than this leave a word that is not yet a keyword or a number, which is skipped or
  // read as nothing, so the read is complete.
  std::size_t firstCut;  // cuts from here to the end of the last token are partial
  std::function<bool(Network&)> lastApplied;
};

TEST_F(Hostile, FilesCutAtEveryByteOfTheirLastStatement) {
  // Returns a check that the network holds exactly n nodes, which is how each case tells whether
  // its last statement took effect.
  const auto nodes = [](std::size_t n) { return [n](Network& net) { return net.nodeCount() == n; }; };
  const CutCase cases[] = {
      {"input script", readInputFile, nullptr, "node a wire 0 0 0 8\n", "node b not 16 -2.5e1 1 8\n", 4, nodes(2)},
      {"dump", readDumpFile, nullptr, record("2", kAtRest, "1"),
       record("3", "-16 2.5e-1 6.28319 \n0.5 -1 0 8", "4294967295", {"0 0", "1 0", "0 0", "0 0"}), 1, nodes(2)},
      {"change file", applyChangeFile, changeBase, "rep 0 0 wire 1\n", "exc -1e3 -1e3 8 9\n", 3, nodes(1)},
  };
  for (const CutCase& c : cases) {
    // Each last statement ends in a token of one byte: only with it does the
    // statement take effect.
    const std::size_t end = c.last.find_last_not_of(" \n") + 1;
    for (std::size_t cut = 0; cut <= c.last.size(); ++cut) {
      SCOPED_TRACE(std::string(c.what) + " cut after " + std::to_string(cut) + " bytes");
      Network net;
      if (c.base) c.base(net);
      const ReadResult r = c.reader(dir.write("cut.file", c.before + c.last.substr(0, cut)), net);
      // A cut from firstCut up to the last byte of the last token stops the read partway; a cut at
      // or after that byte leaves only trailing spaces and line ends missing.
      const bool partial = cut >= c.firstCut && cut < end;
      EXPECT_EQ(r.status, partial ? Status::Partial : Status::Complete) << r.describe();
      EXPECT_EQ(c.lastApplied(net), cut >= end);
      if (partial) {
        const auto linesBefore = static_cast<std::size_t>(std::count(c.before.begin(), c.before.end(), '\n'));
        // The problem must be placed on a line inside the cut statement, after every line of the
        // part read in full.
        EXPECT_GT(r.line, linesBefore);
        EXPECT_FALSE(r.problem.empty());
      }
      test::expectLinksSymmetric(net);
    }
  }
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is in kilobytes on Linux and only ever grows, so this gives the highest use so far,
  // not the current use.
  return usage.ru_maxrss;
}

TEST_F(Hostile, AWordOf100MegabytesIsReadInBoundedMemory) {
  constexpr std::size_t kMegabyte = 1 << 20;
  // One word with no whitespace, so no reader can split it into smaller tokens.
  constexpr std::size_t kSize = 100 * kMegabyte;
  const std::string path = dir.file("word.file");
  {
    std::ofstream out(path, std::ios::binary);
    const std::string chunk(kMegabyte, 'w');
    for (std::size_t written = 0; written < kSize; written += chunk.size()) out << chunk;
    ASSERT_TRUE(out.good());
  }
  const long before = peakKilobytes();

  Network net;
  const ReadResult input = readInputFile(path, net);
  // The script reader skips the word as unknown and builds nothing.
  EXPECT_TRUE(input.complete()) << input.describe();  // an unknown word, skipped

  const ReadResult dump = readDumpFile(path, net);
  EXPECT_EQ(dump.status, Status::Partial);
  EXPECT_EQ(dump.line, 1u);
  // The token is quoted only as its first 40 bytes followed by "...", so the message stays short
  // whatever the word's length.
  EXPECT_EQ(dump.problem, "expected a kind code, found '" + std::string(40, 'w') + "...'");

  const ReadResult changes = applyChangeFile(path, net);
  EXPECT_TRUE(changes.complete()) << changes.describe();
  // All three reads together add no nodes to the network.
  EXPECT_EQ(net.nodeCount(), 0u);

  // The file is held a few times over while it is read, never more.
  const long grownMegabytes = (peakKilobytes() - before) / 1024;
  std::printf("peak memory grew by %ld MB reading a word of 100 MB\n", grownMegabytes);
  // 800 MB is eight times the file, so anything that grows with each byte read beyond a few copies
  // would fail this.
  EXPECT_LT(grownMegabytes, 800);
}

// Paths that name no readable file: every reader says why and adds nothing,
// and none of them waits or reads without end.
TEST_F(Hostile, PathsThatAreNotFiles) {
  // Opening a FIFO for reading waits for a writer, so a reader must refuse it as not a regular
  // file instead of opening it.
  ASSERT_EQ(::mkfifo(dir.file("pipe.inp").c_str(), 0600), 0);
  // /dev/zero never ends, so reading it as a file would not finish.
  std::filesystem::create_symlink("/dev/zero", dir.file("zero.dmp"));
  std::filesystem::create_directory(dir.file("folder.dmp"));
  const struct {
    std::string path;
    int error;
    const char* said;
  } paths[] = {
      {dir.file("absent.inp"), ENOENT, "No such file or directory"},
      {dir.file("folder.dmp"), EISDIR, "Is a directory"},
      {dir.file("pipe.inp"), kNotARegularFile, "not a regular file"},
      {dir.file("zero.dmp"), kNotARegularFile, "not a regular file"},
  };
  // The three readers share the Reader signature, so each is checked against every path.
  for (const Reader reader : {readInputFile, readDumpFile, applyChangeFile}) {
    for (const auto& p : paths) {
      Network net;
      const ReadResult r = reader(p.path, net);
      EXPECT_EQ(r.status, Status::OpenFailed) << p.path;
      EXPECT_EQ(r.systemError, p.error) << p.path;
      // The message is the path followed by the system's text, or by "not a regular file" for the
      // FIFO and the link.
      EXPECT_EQ(r.describe(), p.path + ": " + p.said);
      EXPECT_EQ(net.nodeCount(), 0u);
    }
  }
}

TEST_F(Hostile, AnUnreadableFile) {
  const std::string path = dir.write("locked.inp", "node a wire 0 0 0 8");
  // Running unprivileged needs a folder the ordinary user can reach, and permissions that root
  // would ignore.
  test::openToEveryone(dir.path());
  // Mode 0 means the file cannot be opened at all, even though it is there and holds a valid
  // script.
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  const auto said = test::runUnprivileged([&] {
    std::string text;
    for (const Reader reader : {readInputFile, readDumpFile, applyChangeFile}) {
      Network net;
      const ReadResult r = reader(path, net);
      text += (r.status == Status::OpenFailed ? "open failed, " : "read, ") + std::to_string(net.nodeCount()) +
              " nodes: " + r.describe() + "\n";
    }
    return text;
  });
  // An empty result means the code could not run as an ordinary user, so nothing was checked.
  ASSERT_TRUE(said.has_value()) << "could not run as an ordinary user";
  const std::string expected = "open failed, 0 nodes: " + path + ": Permission denied\n";
  // Each of the three readers gives the same line: open failed, no nodes added, and Permission
  // denied.
  EXPECT_EQ(*said, expected + expected + expected);
}

// Saves that cannot happen: the user is told why, and what was there stays.
TEST_F(Hostile, SavesThatFailKeepTheOldFile) {
  Network net;
  test::place(net, kWire, 0, 0);
  const std::string plain = dir.write("plain.dmp", "old contents\n");
  const std::string folder = dir.file("folder.dmp");
  std::filesystem::create_directory(folder);
  dir.write("folder.dmp/inside", "kept\n");
  const struct {
    std::string path;
    const char* said;
  } cases[] = {
      {"/proc/vendrel-save-test.dmp", nullptr},  // fails even for root
      {plain + "/net.dmp", "Not a directory"},
      {folder, "Is a directory"},
  };
  for (const auto& c : cases) {
    const WriteResult r = writeDumpFile(net, c.path);
    EXPECT_FALSE(r.ok) << c.path;
    // rfind from position 0 checks that the message begins with the path itself.
    EXPECT_EQ(r.describe().rfind(c.path + ": ", 0), 0u) << r.describe();
    if (c.said != nullptr) {
      EXPECT_EQ(r.describe(), c.path + ": " + c.said);
    }
  }
  EXPECT_EQ(test::readWholeFile(plain), "old contents\n");
  // Saving over a folder must not touch what the folder holds.
  EXPECT_EQ(test::readWholeFile(folder + "/inside"), "kept\n");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  // Only plain.dmp and folder.dmp may be left in the temporary folder.
  EXPECT_EQ(entries, 2u) << "no temporary file is left behind";
}

TEST_F(Hostile, ASaveIntoAReadOnlyFolder) {
  Network net;
  test::place(net, kWire, 0, 0);
  const std::string path = dir.write("net.dmp", "old contents\n");
  test::openToEveryone(dir.path());
  // Mode 0555 stops new entries from being made in the folder, so the save cannot create its
  // temporary file even though net.dmp itself is there.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const auto said = test::runUnprivileged([&] {
    const WriteResult r = writeDumpFile(net, path);
    return std::string(r.ok ? "saved: " : "not saved: ") + r.describe();
  });
  ::chmod(dir.path().c_str(), 0755);
  ASSERT_TRUE(said.has_value()) << "could not run as an ordinary user";
  // The error reported is for the path being saved, even though the entry that could not be made
  // is in its folder.
  EXPECT_EQ(*said, "not saved: " + path + ": Permission denied");
  EXPECT_EQ(test::readWholeFile(path), "old contents\n");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace vendrel
