/*
 * Checks the dump format from both sides: how one node becomes a ten-line record, how reals are
 * spelled, that saving and loading keep every node field but the iteration count, and that a dump
 * made from an unrun script runs as the script does. It also covers where a bad or cut file stops
 * the read, and how links that do not match at both ends are dropped with warnings. Saving is
 * checked to replace a file only when the whole dump is written, keeping permissions and symbolic
 * links. The fixture pairs a temporary folder with one network; read() writes text to net.dmp
 * there and loads it into that network.
 */
#include "files/dump_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

#include "engine/node_kind.h"
#include "files/input_file.h"
#include "tests/support/build_network.h"
#include "tests/support/dump_text.h"
#include "tests/support/recording_stream.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::nodesInWalkOrder;
using test::place;

// One record in the file's layout; links are {partner port, partner id}.
std::string record(int kind, const char* xy, std::uint32_t id,
                   const std::array<std::pair<int, std::uint32_t>, 4>& links = {}) {
  // Line one holds the kind, x, y and an angle of 0; line two holds vx, vy, spin and size 8; line
  // three holds four signals; line four holds one more value; line five holds the id. For example,
  // record(2, "0 0", 1) begins "2 0 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n1 \n".
  std::string text = std::to_string(kind) + " " + xy + " 0 \n0 0 0 8 \n0 0 0 0 \n0 \n" + std::to_string(id) + " \n";
  // A default pair writes "0 0", a port with no partner, because id 0 names no record. The four
  // link lines and the closing blank line make ten lines in all.
  for (const auto& [port, partner] : links) text += std::to_string(port) + " " + std::to_string(partner) + "\n";
  return text + "\n";
}

class DumpFile : public ::testing::Test {
 protected:
  // Every read goes through the same file name, so warnings begin "net.dmp:" followed by the line
  // number.
  ReadResult read(const std::string& text) { return readDumpFile(dir.write("net.dmp", text), net); }
  std::vector<Node*> nodes() const { return nodesInWalkOrder(net); }
  static std::string dumpOf(const Network& network) { return test::dumpOf(network); }

  test::TempDir dir;
  Network net;
};

TEST_F(DumpFile, ARecordIsTenLinesWithItsBlanks) {
  Node* wire = place(net, kWire, 16, 0);
  Node* other = place(net, kNot, 32, 0);
  // The link is set at both ends because a one-sided link would not match what a reader keeps.
  wire->links[3] = {other, 1};
  other->links[1] = {wire, 3};
  std::ostringstream out;
  // Ids come from the map passed in, not from the nodes, so the fourth link line names the partner
  // as "1 7": partner port 1 of the node with id 7.
  writeNodeRecord(*wire, {{wire, 9}, {other, 7}}, out);
  EXPECT_EQ(out.str(), "2 16 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n9 \n0 0\n0 0\n0 0\n1 7\n\n");
}

TEST_F(DumpFile, RealsKeepSixDigitsOfTheirSinglePrecisionValue) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1234.5678, "1234.57"}, {0.000012345678, "1.23457e-05"}, {96, "96"},  {0.5, "0.5"},
      {6.2831852, "6.28319"},  // just below a full turn, just above after rounding
      {-1e-3, "-0.001"},       {123456789, "1.23457e+08"},
      {1e39, "1e+39"},  // beyond single precision: written from the double, not as "inf"
  };
  for (const Case& c : cases) {
    Network one;
    // Passing the value both here and as the angle checks the spelling of two different fields
    // with one case.
    Node* node = one.addNode(Node(0, 0, 0, c.value, 0, 0, 8, kWire));
    node->angle = c.value;  // kept unreduced, as the reader does
    const std::string dump = dumpOf(one);
    // The angle is the fourth field on the first line, after the kind code 2 and an x and y of 0,
    // and each real is followed by a space.
    EXPECT_EQ(dump.substr(0, dump.find('\n')), std::string("2 0 0 ") + c.text + " ") << c.value;

    Network back;
    readDumpFile(dir.write("one.dmp", dump), back);
    const auto read = nodesInWalkOrder(back);
    ASSERT_EQ(read.size(), 1u);
    // The reader stores exactly what strtod makes of the text and does not reduce the angle into
    // one turn, so 6.28319 stays above a full turn.
    EXPECT_EQ(read[0]->angle, std::strtod(c.text, nullptr)) << c.value;
    EXPECT_EQ(read[0]->vx, std::strtod(c.text, nullptr)) << c.value;
    // sinAngle is not in the file; the reader recomputes it from the angle it read.
    EXPECT_EQ(read[0]->sinAngle, std::sin(read[0]->angle));
  }
}

TEST_F(DumpFile, SaveAndLoadKeepKindsSignalsInputsAndLinks) {
  // The extreme int32 values show that signals are written and read at full 32-bit width, sign
  // included.
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  Node* a = place(net, kToggle, 0, 0, 1.0);
  Node* b = place(net, kWire, 16, 0);
  Node* c = place(net, kStore, 16, 16, 4.5);
  Node* far = place(net, 99, -500.25, 70.125);  // a code no kind has
  connect(*a, *b);
  connect(*b, *c);
  a->signal = {1, -2, 2147483647, kMin};
  c->lastInput = -7;
  b->vx = 0.25;
  b->spin = -0.001;
  far->links[2].partnerPort = 3;  // no partner: the port number alone survives
  // The iteration count is not part of a dump; a loaded network starts again at 0, as checked
  // below.
  net.iteration = 55;
  const WriteResult written = writeDumpFile(net, dir.file("net.dmp"));
  ASSERT_TRUE(written.ok) << written.describe();

  Network back;
  const ReadResult r = readDumpFile(dir.file("net.dmp"), back);
  EXPECT_TRUE(r.complete()) << r.describe();
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(back.iteration, 0u);
  const auto before = nodes();
  const auto after = nodesInWalkOrder(back);
  ASSERT_EQ(after.size(), before.size());
  auto indexOf = [](const std::vector<Node*>& all, const Node* n) {
    // Maps a partner pointer to its position in walk order, with -1 for no partner, so links in
    // two different networks can be compared.
    return n == nullptr ? -1 : static_cast<int>(std::find(all.begin(), all.end(), n) - all.begin());
  };
  for (std::size_t i = 0; i < before.size(); ++i) {
    const Node& o = *before[i];
    const Node& n = *after[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(n.kind, o.kind);
    EXPECT_EQ(n.signal, o.signal);
    // A loaded node starts with its next signals equal to its signals, and with a move stamp of 0.
    EXPECT_EQ(n.nextSignal, o.signal);
    EXPECT_EQ(n.lastInput, o.lastInput);
    EXPECT_EQ(n.moveStamp, 0);
    for (const auto& [got, want] : {std::pair{n.x, o.x}, {n.y, o.y}, {n.angle, o.angle}, {n.vx, o.vx},
                                    {n.vy, o.vy}, {n.spin, o.spin}, {n.size, o.size}}) {
      // Reals go through six significant digits of single precision, so they are compared with a
      // tolerance relative to the value. A value of 0 gets a tolerance of 0 and must come back
      // exactly.
      EXPECT_NEAR(got, want, std::fabs(want) * 1e-6);
    }
    for (std::size_t port = 0; port < 4; ++port) {
      EXPECT_EQ(indexOf(after, n.links[port].partner), indexOf(before, o.links[port].partner));
      EXPECT_EQ(n.links[port].partnerPort, o.links[port].partnerPort);
    }
  }
  // A second save of the loaded network gives the same bytes.
  EXPECT_EQ(dumpOf(back), test::readWholeFile(dir.file("net.dmp")));
}

// A script's setnum values are not shown before the first iteration, but a
// dump of the script's network keeps those its kinds keep (the others never
// show them), so that the dump runs as the script does.
TEST_F(DumpFile, ADumpOfAScriptNotYetRunKeepsItsFrontValues) {
  const std::string script =
      "node lamp ins 0 0 0 8\nnode a wire 0 16 0 8\nnode s store 32 0 0 8\n"
      "connect lamp a\nsetnum lamp 7\nsetnum a 5\nsetnum s -2\n";
  Network fromScript;
  // Script lines give name, kind, x, y, angle and size; connect and setnum act on nodes by name.
  ASSERT_TRUE(readInputFile(dir.write("net.inp", script), fromScript).complete());
  const std::string dump = dumpOf(fromScript);
  ASSERT_TRUE(readDumpFile(dir.write("net.dmp", dump), net).complete());
  const auto read = nodes();
  ASSERT_EQ(read.size(), 3u);
  // The ins and store nodes keep the value setnum gave them, but the wire's value is dropped.
  EXPECT_EQ(read[0]->signal[0], 7);
  EXPECT_EQ(read[1]->signal[0], 0) << "a wire computes its front: the 5 is never shown";
  EXPECT_EQ(read[2]->signal[0], -2);

  // Two iterations on, the two are the same.
  fromScript.iterate();
  net.iterate();
  fromScript.iterate();
  net.iterate();
  // Comparing whole dumps checks positions, links and every signal, not only the values set by
  // setnum.
  EXPECT_EQ(dumpOf(net), dumpOf(fromScript));
}

TEST_F(DumpFile, RealsWrittenAsInfinityOrNaNStopTheRead) {
  const std::string first = record(2, "0 0", 1);
  for (const char* form : {"inf", "-inf", "+INF", "Infinity", "-infinity", "nan", "-nan", "NaN", "nan(1)"}) {
    for (const char* field : {"x", "the angle", "vx", "the size"}) {
      // The form in one real field of the second record.
      std::string second = "2 5 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n2 \n0 0\n0 0\n0 0\n0 0\n\n";
      const std::string_view f = field;
      // These are offsets into the second record's text: x is at 2, the angle at 6, vx at 9 just
      // after the first newline, and the size at 15.
      const std::size_t at = f == "x" ? 2 : f == "the angle" ? 6 : f == "vx" ? 9 : 15;
      second.replace(at, 1, form);
      Network fresh;
      const ReadResult r = readDumpFile(dir.write("odd.dmp", first + second), fresh);
      SCOPED_TRACE(std::string(form) + " for " + field);
      EXPECT_EQ(r.status, ReadResult::Status::Partial);
      EXPECT_EQ(r.line, f == "x" || f == "the angle" ? 11u : 12u);
      // strtod would accept every one of these forms, so the reader must reject them itself, and
      // it quotes the whole token it rejected.
      EXPECT_EQ(r.problem, "expected a real number for " + std::string(field) + ", found '" + form + "'");
      // The record that was read before the bad one is kept.
      EXPECT_EQ(fresh.nodeCount(), 1u);
    }
  }
  // A value that is not finite is written as printf writes it, so such a
  // dump reads back only up to the record before it.
  place(net, kWire, 0, 0);
  // printf spells this vx as "inf", which the reader refuses, so the second record is where the
  // read stops.
  place(net, kNot, 40, 0)->vx = std::numeric_limits<double>::infinity();
  place(net, kNot, 80, 0);
  Network back;
  const ReadResult r = readDumpFile(dir.write("inf.dmp", dumpOf(net)), back);
  EXPECT_EQ(r.status, ReadResult::Status::Partial);
  EXPECT_EQ(r.problem, "expected a real number for vx, found 'inf'");
  EXPECT_EQ(back.nodeCount(), 1u);
}

TEST_F(DumpFile, ALinkToAMissingIdKeepsItsPartnerPort) {
  // Neither id 8 nor 4294967295 belongs to any record, so both ports lose their partner but keep
  // the port number read.
  const ReadResult r = read(record(2, "0 0", 1, {{{2, 8}, {}, {3, 4294967295u}, {}}}));
  EXPECT_TRUE(r.complete()) << r.describe();
  ASSERT_EQ(nodes().size(), 1u);
  const Node& node = *nodes()[0];
  EXPECT_EQ(node.links[0].partner, nullptr);
  EXPECT_EQ(node.links[0].partnerPort, 2);
  EXPECT_EQ(node.links[2].partnerPort, 3);
  // When written again, a port with no partner gets partner id 0 but keeps its port number.
  EXPECT_EQ(dumpOf(net), record(2, "0 0", 1, {{{2, 0}, {}, {3, 0}, {}}}));
}

TEST_F(DumpFile, EmptyNetworksAndEmptyFiles) {
  EXPECT_TRUE(writeDumpFile(net, dir.file("empty.dmp")).ok);
  EXPECT_EQ(test::readWholeFile(dir.file("empty.dmp")), "");
  // A file holding only spaces and line ends, CR included, is an empty network.
  for (const char* text : {"", " \n\r\n"}) {
    const ReadResult r = read(text);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(net.nodeCount(), 0u);
  }
}

TEST_F(DumpFile, ReadingStopsAtACutOrBadRecordAndKeepsTheOnesBefore) {
  const std::string two = record(2, "0 0", 1) + record(3, "16 0", 2);
  struct Case {
    std::string text;
    std::size_t nodes;
    std::size_t line;
    const char* problem;
  } cases[] = {
      {two + "2 40 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n3 \n0 0\n0 ", 2, 27,
       "expected a partner id for port 1, found end of file"},
      {two + "2 40 0 0 \n0 0 0 8 \n", 2, 23, "expected a signal value for port 0, found end of file"},
      {record(2, "0 0", 1) + record(3, "16 zz", 2), 1, 11, "expected a real number for y, found 'zz'"},
      {record(2, "0 0", 1) + "wire 16 0 0\n", 1, 11, "expected a kind code, found 'wire'"},
      {record(2, "0 0", 1) + "5000000000 0 0 0\n", 1, 11, "expected a kind code, found '5000000000'"},
  };
  for (const Case& c : cases) {
    Network fresh;
    const ReadResult r = readDumpFile(dir.write("cut.dmp", c.text), fresh);
    EXPECT_EQ(r.status, ReadResult::Status::Partial) << c.problem;
    EXPECT_EQ(r.line, c.line) << c.problem;
    EXPECT_EQ(r.problem, c.problem);
    // Each case keeps only the records before the bad one; the half-read record is not added.
    EXPECT_EQ(fresh.nodeCount(), c.nodes) << c.problem;
  }
}

TEST_F(DumpFile, CrLfLinesAndOtherNumberFormsAreAccepted) {
  // Accepted here: an exponent (1.5e1 is 15), a negative zero, a leading plus sign and the largest
  // 32-bit id. The second record's port 0 names id 4294967295, but that record links nothing back,
  // so the link is dropped.
  std::string text = record(2, "1.5e1 -0", 4294967295u) + record(3, "+32 0", 3, {{{3, 4294967295u}, {}, {}, {}}});
  std::string crlf;
  // Every line end becomes CR LF, blank lines included.
  for (const char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  const ReadResult r = read(crlf);
  EXPECT_TRUE(r.complete()) << r.describe();
  const auto all = nodes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->x, 15);
  EXPECT_EQ(all[1]->links[0].partner, nullptr) << "not returned by id 4294967295";
}

TEST_F(DumpFile, LinksThatArePartlyWrongAreDroppedAtBothEnds) {
  using Links = std::array<std::pair<int, std::uint32_t>, 4>;
  struct Case {
    const char* what;
    std::string text;
    std::size_t keptLinks;
    const char* warning;
  } cases[] = {
      {"symmetric", record(2, "0 0", 1, Links{{{}, {3, 2}, {}, {}}}) + record(2, "16 0", 2, Links{{{}, {}, {}, {1, 1}}}),
       2, nullptr},
      {"unknown id", record(2, "0 0", 1, Links{{{}, {3, 8}, {}, {}}}), 0, "no record has id 8"},
      {"partner port out of range",
       record(2, "0 0", 1, Links{{{}, {7, 2}, {}, {}}}) + record(2, "16 0", 2, Links{{{}, {}, {}, {1, 1}}}), 0,
       "partner port 7 is not 0 to 3"},
      {"one-sided", record(2, "0 0", 1, Links{{{}, {3, 2}, {}, {}}}) + record(2, "16 0", 2), 0,
       "its partner does not link back to it"},
      {"wrong port back",
       record(2, "0 0", 1, Links{{{}, {3, 2}, {}, {}}}) + record(2, "16 0", 2, Links{{{}, {}, {}, {2, 1}}}), 0,
       "its partner does not link back to it"},
      {"self", record(2, "0 0", 1, Links{{{2, 1}, {}, {0, 1}, {}}}), 0, "it links the node to itself"},
      {"duplicate id",
       record(2, "0 0", 1, Links{{{}, {3, 2}, {}, {}}}) + record(2, "16 0", 2, Links{{{}, {}, {}, {1, 1}}}) +
           record(2, "100 0", 2, Links{{{}, {}, {}, {1, 1}}}),
       2, "used again; links to it go to this record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network fresh;
    const ReadResult r = readDumpFile(dir.write("links.dmp", c.text), fresh);
    EXPECT_TRUE(r.complete()) << r.describe();
    std::size_t links = 0;
    for (const Node* node : nodesInWalkOrder(fresh)) {
      for (const Link& link : node->links) links += link.partner != nullptr ? 1 : 0;
    }
    EXPECT_EQ(links, c.keptLinks);
    // Whatever was dropped, every link that remains must be matched at its partner's end.
    test::expectLinksSymmetric(fresh);
    if (c.warning == nullptr) {
      EXPECT_TRUE(r.warnings.empty());
    } else {
      ASSERT_FALSE(r.warnings.empty());
      EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
    }
    // Removing every node must leave nothing pointing at a destroyed one.
    fresh.removeInRect(-1000, -1000, 1000, 1000);
    EXPECT_EQ(fresh.nodeCount(), 0u);
  }
}

TEST_F(DumpFile, ARecordWithIdZeroIsDroppedAndReadingGoesOn) {
  const ReadResult r = read(record(2, "0 0", 0) + record(3, "16 0", 5));
  EXPECT_TRUE(r.complete());
  ASSERT_EQ(nodes().size(), 1u);
  EXPECT_EQ(nodes()[0]->kind, kNot);
  ASSERT_EQ(r.warnings.size(), 1u);
  // The warning gives the file name and the record's first line, and the records after it are
  // still read.
  EXPECT_NE(r.warnings[0].find("net.dmp:1: record with id 0 dropped"), std::string::npos) << r.warnings[0];
}

TEST_F(DumpFile, LinksJoinWhateverOrderAndSizeTheIdsHave) {
  // Ids small and huge, in shuffled order; records 2k and 2k+1 are linked.
  std::vector<std::uint32_t> ids;
  for (std::uint32_t id = 1; id <= 40; ++id) ids.push_back(id);
  // These include the two largest 32-bit ids and 2147483648, which does not fit a signed 32-bit
  // int.
  for (const std::uint32_t id : {4294967295u, 4294967294u, 100000u, 5000u, 7777777u, 2147483648u}) ids.push_back(id);
  std::mt19937 random(3);
  std::shuffle(ids.begin(), ids.end(), random);
  // This moves 4294967295 to position 1, so the largest id is the one used again below.
  std::iter_swap(ids.begin() + 1, std::find(ids.begin(), ids.end(), 4294967295u));
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // XOR with 1 pairs records 0 and 1, 2 and 3, and so on. The even record links its port 1 to
    // the odd record's port 3, and the odd one links back.
    const std::uint32_t partner = ids[i ^ 1];
    const std::array<std::pair<int, std::uint32_t>, 4> links =
        i % 2 == 0 ? std::array<std::pair<int, std::uint32_t>, 4>{{{}, {3, partner}, {}, {}}}
                   : std::array<std::pair<int, std::uint32_t>, 4>{{{}, {}, {}, {1, partner}}};
    // x is 40 times the record's position, so the check below can find each node's position from
    // its x.
    text += record(2, (std::to_string(i * 40) + " 0").c_str(), ids[i], links);
  }
  // A huge id used again: links to it go to the later record, which returns
  // none, so the link to it is dropped at both ends.
  text += record(2, "5000 5000", ids[1]);
  const ReadResult r = read(text);
  EXPECT_TRUE(r.complete()) << r.describe();
  for (const Node* node : nodes()) {
    // The repeated record at (5000, 5000) would give a position of 125, but its y of 5000 sends it
    // to the first branch.
    const auto i = static_cast<std::size_t>(node->x / 40);
    SCOPED_TRACE(i);
    // Records 0 and 1 lost their links when id ids[1] moved to the later record, and that later
    // record has none.
    if (node->y != 0 || i < 2) {
      for (const Link& link : node->links) EXPECT_EQ(link.partner, nullptr);
      continue;
    }
    const Link& link = node->links[i % 2 == 0 ? 1 : 3];
    ASSERT_NE(link.partner, nullptr);
    // The partner must be the node at the paired position, (i ^ 1) * 40.
    EXPECT_EQ(link.partner->x, static_cast<double>((i ^ 1) * 40));
  }
  // Three warnings: the repeated id, then the two dropped ends of the link between records 0 and
  // 1.
  ASSERT_EQ(r.warnings.size(), 3u);
  EXPECT_NE(r.warnings[0].find("id " + std::to_string(ids[1]) + " used again"), std::string::npos) << r.warnings[0];
}

TEST_F(DumpFile, ManyDroppedLinksAreSummarised) {
  std::string text;
  // All 30 records link port 0 to id 999, which no record has, so there are 30 links to drop.
  for (std::uint32_t id = 1; id <= 30; ++id) text += record(2, (std::to_string(id * 40) + " 0").c_str(), id, {{{0, 999}, {}, {}, {}}});
  const ReadResult r = read(text);
  // Twenty dropped links are named one by one, and the last ten are counted in a single summary
  // warning.
  ASSERT_EQ(r.warnings.size(), 21u);
  EXPECT_NE(r.warnings.back().find("10 more links dropped"), std::string::npos) << r.warnings.back();
}

TEST_F(DumpFile, WritingFlushesOncePerDump) {
  place(net, kWire, 0, 0);
  place(net, kWire, 16, 0);
  test::RecordingStream out;
  // writeDump numbers the nodes 1 and 2 in walk order, and it leaves flushing to its caller.
  writeDump(net, out.stream());
  EXPECT_EQ(out.flushes(), 0) << "the caller's one flush finishes the dump";
  EXPECT_EQ(out.text(), record(2, "0 0", 1) + record(2, "16 0", 2));
}

TEST_F(DumpFile, SavingReplacesTheFileOnlyWhenComplete) {
  place(net, kWire, 0, 0);
  const std::string path = dir.write("keep.dmp", "old contents\n");
  // The mode is set to one that differs from a fresh file's default, so keeping it has to be done
  // on purpose.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(writeDumpFile(net, path).ok);
  EXPECT_EQ(test::readWholeFile(path), dumpOf(net));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";

  // Ids are not at issue here; the folder does not exist, so the errno from the failed system call
  // is reported.
  const WriteResult missingDir = writeDumpFile(net, dir.file("no/such/dir/net.dmp"));
  EXPECT_FALSE(missingDir.ok);
  // The message is the file name followed by the system's text for ENOENT.
  EXPECT_EQ(missingDir.systemError, ENOENT);
  EXPECT_NE(missingDir.describe().find("net.dmp: No such file or directory"), std::string::npos);
}

TEST_F(DumpFile, AWriteThatFailsHalfWayLeavesTheOldFile) {
  // 200 records of at least 35 bytes each come to several kilobytes, far past the 1000-byte limit
  // set below.
  for (int i = 0; i < 200; ++i) place(net, kWire, i * 20.0, 0);
  const std::string path = dir.write("full.dmp", "old contents\n");
  // A child process whose files may not grow past 1000 bytes: the write
  // fails the way a full disk makes it fail.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Without this, going past the size limit would kill the child with SIGXFSZ instead of making
    // the write fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const WriteResult r = writeDumpFile(net, path);
    // _exit skips atexit handlers and destructors, so the child does not tear down the test
    // framework or the temporary folder it shares with the parent. Its exit code says whether
    // EFBIG was reported.
    _exit(!r.ok && r.systemError == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure must be reported";
  EXPECT_EQ(test::readWholeFile(path), "old contents\n");
  std::size_t files = 0;
  // Only full.dmp may remain: the partly written temporary file must have been removed.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(DumpFile, SavingThroughASymbolicLinkReplacesItsTarget) {
  place(net, kWire, 0, 0);
  const std::string real = dir.write("real.dmp", "old\n");
  std::filesystem::create_symlink(real, dir.file("link.dmp"));
  ASSERT_TRUE(writeDumpFile(net, dir.file("link.dmp")).ok);
  // The link itself stays a link; only the file it points to gets the new contents.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.dmp")));
  EXPECT_EQ(test::readWholeFile(real), dumpOf(net));
}

}  // namespace
}  // namespace vendrel
