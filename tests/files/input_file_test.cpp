/*
 * Tests the input-script reader. Most tests write script text to a temporary file through the
 * fixture's read helper, read it into the fixture's network, then check the ReadResult and the
 * nodes in walk order. The tests cover the four statements (node, connect, setnum, nodeatpos), how
 * stray words, unknown names and unknown kinds are treated, where a failed read stops and what it
 * reports, edge cases in number parsing, and failures to open. They also check the description and
 * name table gathered into a ScriptInfo. Every read call in one test adds to the same Network.
 */
#include "files/input_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "files/script_description.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::nodesInWalkOrder;

class InputFile : public ::testing::Test {
 protected:
  // Each call reads into the same net, so a second call in a test adds to whatever the first one
  // built.
  ReadResult read(const std::string& text) { return readInputFile(dir.write("net.inp", text), net); }
  std::vector<Node*> nodes() const { return nodesInWalkOrder(net); }

  test::TempDir dir;
  Network net;
};

// The wires sit 16 apart. connect links a's port 1 to b's port 3 in both directions. setnum sets
// only the pending value nextSignal[0] and leaves signal[0] at 0.
TEST_F(InputFile, TheFourStatementExampleBuildsTwoLinkedWires) {
  const ReadResult r = read("node a wire 0 0 0 8\nnode b wire 16 0 0 8\nconnect a b\nsetnum a 1");
  EXPECT_TRUE(r.complete());
  const auto all = nodes();
  ASSERT_EQ(all.size(), 2u);
  Node* a = all[0];
  Node* b = all[1];
  EXPECT_EQ(a->kind, kWire);
  EXPECT_EQ(b->x, 16);
  EXPECT_EQ(a->size, 8);
  EXPECT_EQ(a->links[1].partner, b);
  EXPECT_EQ(a->links[1].partnerPort, 3);
  EXPECT_EQ(b->links[3].partner, a);
  EXPECT_EQ(a->nextSignal[0], 1);
  EXPECT_EQ(a->signal[0], 0);
}

// Statements need no line breaks between them. An angle of 7 loses one turn, giving 7 - 2π ≈
// 0.7168, and -1 gains one, giving 2π - 1.
TEST_F(InputFile, AnglesAreReducedIntoOneTurn) {
  read("node a wire 10 20 7 4 node b wire 0 0 -1 4");
  const auto all = nodes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->angle, 7 - kTwoPi);
  EXPECT_NEAR(all[0]->angle, 0.7168, 1e-4);
  EXPECT_EQ(all[1]->angle, kTwoPi - 1);
  EXPECT_EQ(all[0]->size, 4);
}

TEST_F(InputFile, NamesAndKindWords) {
  // The unknown kind "gadget" still makes a node, of kind kIns. The second "node a" rebinds the
  // name, so connect joins the second node to b and leaves the first node's port 1 empty.
  read("node a gadget 0 0 0 8\n"   // unknown kind: ins
       "node a not 100 0 0 8\n"    // rebinding: later statements reach this one
       "node b wire 116 0 0 8\n"
       "connect a b\n");
  const auto all = nodes();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->kind, kIns);
  EXPECT_EQ(all[0]->links[1].partner, nullptr);
  EXPECT_EQ(all[1]->links[1].partner, all[2]);
}

// Node a is 7.9 from (100,100), so "near" binds to it and receives 5. Node b is exactly 8.0 from
// (108,200), so "far" binds to nothing and setnum far 6 changes nothing.
TEST_F(InputFile, NodeAtPosBindsOnlyStrictlyWithinEight) {
  read("node a wire 107.9 100 0 4 node b wire 100 200 0 4\n"
       "nodeatpos near 100 100 nodeatpos far 108 200\n"
       "setnum near 5 setnum far 6");
  const auto all = nodes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->nextSignal[0], 5);
  EXPECT_EQ(all[1]->nextSignal[0], 0);  // exactly 8.0 away: bound to no node
}

TEST_F(InputFile, UnknownNamesDoNothingButSetNumStillConsumesItsNumber) {
  // A connect with an unknown name on either side leaves every link empty. "setnum zz 5" still
  // reads its 5, and the next statement then sets a to 3.
  read("node a wire 0 0 0 8 connect a zz connect zz a setnum zz 5 setnum a 3");
  const auto all = nodes();
  ASSERT_EQ(all.size(), 1u);
  for (const Link& l : all[0]->links) EXPECT_EQ(l.partner, nullptr);
  EXPECT_EQ(all[0]->nextSignal[0], 3);
}

TEST_F(InputFile, ConnectingANodeWithItselfDoesNothing) {
  read("node a wire 0 0 0 8 connect a a");
  for (const Link& l : nodes()[0]->links) EXPECT_EQ(l.partner, nullptr);
}

TEST_F(InputFile, StrayWordsAndCapitalisedKeywordsAreSkipped) {
  // Keywords match only as whole lowercase words. "NODE", "nodes" and "setnum2" are skipped as
  // prose, along with the words after them, so only the node at x=1 is built.
  const ReadResult r = read("A title. NODE x wire 0 0 0 8 nodes setnum2 node a wire 1 2 0 8");
  EXPECT_TRUE(r.complete());
  ASSERT_EQ(nodes().size(), 1u);
  EXPECT_EQ(nodes()[0]->x, 1);
}

TEST_F(InputFile, EmptyOrWordOnlyFilesAddNothing) {
  // Both reads go into the same net. Empty text, and text of words separated by tabs and CRLF,
  // complete without adding a node.
  EXPECT_TRUE(read("").complete());
  EXPECT_TRUE(read("  just \n some\twords \r\n").complete());
  EXPECT_EQ(net.nodeCount(), 0u);
}

TEST_F(InputFile, AFailedNumberStopsTheReadAndReportsWhere) {
  const ReadResult r = read("node a wire 0 0 0 8\n\nnode b wire 1 y 0 8\nnode c wire 2 2 0 8\n");
  EXPECT_EQ(r.status, ReadResult::Status::Partial);
  EXPECT_EQ(r.line, 3u);
  EXPECT_EQ(r.problem, "expected a real number for y, found 'y'");
  ASSERT_EQ(nodes().size(), 1u);
  EXPECT_EQ(nodes()[0]->x, 0);
}

TEST_F(InputFile, EndOfFileInsideAStatementIsAFailedRead) {
  // End of file where setnum expects its value is reported on the last line, and a's pending value
  // stays 0.
  const ReadResult r = read("node a wire 0 0 0 8\nsetnum a");
  EXPECT_EQ(r.status, ReadResult::Status::Partial);
  EXPECT_EQ(r.line, 2u);
  EXPECT_EQ(r.problem, "expected a 32-bit integer value, found end of file");
  EXPECT_EQ(nodes()[0]->nextSignal[0], 0);
}

TEST_F(InputFile, NumbersFollowStreamExtraction) {
  // A number ends at the first character that cannot continue it.
  read("node a wire 1.5e1x 2 0 8");
  // "1.5e1" becomes x = 15, and then "x" is read as y, which fails, so no node is made.
  EXPECT_EQ(net.nodeCount(), 0u);  // "x" is then read as y and fails
  Network other;
  readInputFile(dir.write("b.inp", "node a wire 1.5e1 -2.5E+1 0 8"), other);
  ASSERT_EQ(other.nodeCount(), 1u);
  EXPECT_EQ(nodesInWalkOrder(other)[0]->x, 15);
  EXPECT_EQ(nodesInWalkOrder(other)[0]->y, -25);
}

TEST_F(InputFile, OutOfRangeSetNumFails) {
  // 2147483648 is one past the largest 32-bit int, so the read is Partial and the value stays 0.
  // The smallest value is accepted; the test writes it as -2147483647 - 1 because the literal
  // 2147483648 does not fit in an int.
  const ReadResult r = read("node a wire 0 0 0 8 setnum a 2147483648");
  EXPECT_EQ(r.status, ReadResult::Status::Partial);
  EXPECT_EQ(nodes()[0]->nextSignal[0], 0);
  Network other;
  readInputFile(dir.write("c.inp", "node a ins 0 0 0 8 setnum a -2147483648"), other);
  EXPECT_EQ(nodesInWalkOrder(other)[0]->nextSignal[0], -2147483647 - 1);
}

TEST_F(InputFile, CrLfLineEndsAndNoTrailingNewline) {
  // The lines end in CRLF and the last statement has no newline; connect must still find both
  // names.
  EXPECT_TRUE(read("node a wire 0 0 0 8\r\nnode b wire 16 0 0 8\r\nconnect a b").complete());
  EXPECT_EQ(nodes()[0]->links[1].partner, nodes()[1]);
}

TEST_F(InputFile, LongWordsAreAcceptedWhole) {
  // The 5000-character name must work both where the node is made and where connect refers to it.
  const std::string longName(5000, 'n');
  read("node " + longName + " wire 0 0 0 8 node b wire 16 0 0 8 connect " + longName + " b");
  EXPECT_EQ(nodes()[0]->links[1].partner, nodes()[1]);
}

TEST_F(InputFile, MissingFilesAndDirectoriesAreReportedAsNotOpened) {
  // A missing file and a directory both give OpenFailed, with errno ENOENT and EISDIR
  // respectively, and neither adds a node.
  const ReadResult missing = readInputFile(dir.file("absent.inp"), net);
  EXPECT_EQ(missing.status, ReadResult::Status::OpenFailed);
  EXPECT_EQ(missing.systemError, ENOENT);
  const ReadResult directory = readInputFile(dir.path().string(), net);
  EXPECT_EQ(directory.status, ReadResult::Status::OpenFailed);
  EXPECT_EQ(directory.systemError, EISDIR);
  EXPECT_EQ(net.nodeCount(), 0u);
}

TEST_F(InputFile, TheWordsBeforeTheFirstStatementDescribeTheNetworkAndNodesKeepTheirNames) {
  ScriptInfo info;
  // In the expected description, runs of spaces and single newlines fold into one space, and the
  // run of blank lines collapses to a single paragraph break. Prose after the first statement is
  // left out. nodeatpos c binds c to b at distance 0, but b keeps its name "b".
  const std::string text =
      "Pair: two wires,\nside by side.\n\n\nWatch   the light.\nnode a wire 0 0 0 8\n"
      "Words between statements are not part of it.\nnode b wire 16 0 0 8\nnodeatpos c 16 0\nconnect a b\n";
  EXPECT_TRUE(readInputFile(dir.write("pair.inp", text), net, info).complete());
  EXPECT_EQ(info.description, "Pair: two wires, side by side.\n\nWatch the light.");
  const auto all = nodes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(info.names.find(all[0]), "a");
  EXPECT_EQ(info.names.find(all[1]), "b") << "a node keeps the name that made it";
  EXPECT_EQ(info.names.find(nullptr), "");

  // Without a word before it, or without asking, there is nothing.
  ScriptInfo none;
  Network other;
  readInputFile(dir.write("bare.inp", "node a wire 0 0 0 8\n"), other, none);
  EXPECT_EQ(none.description, "");
  EXPECT_EQ(none.names.size(), 1u);
  EXPECT_EQ(readInputFile(dir.file("pair.inp"), other).status, ReadResult::Status::Complete);

  // A script of prose alone is cut to a tooltip's length.
  std::string prose;
  // A thousand words exceed ScriptDescription::kLongest. The text is cut to at most kLongest plus
  // a three-byte ending marker, and the cut keeps the text from its start.
  for (int i = 0; i < 1000; ++i) prose += "word" + std::to_string(i) + " ";
  ScriptInfo longInfo;
  readInputFile(dir.write("long.inp", prose), other, longInfo);
  EXPECT_LE(longInfo.description.size(), ScriptDescription::kLongest + 4);
  EXPECT_EQ(longInfo.description.substr(0, 12), "word0 word1 ");
  EXPECT_EQ(longInfo.description.substr(longInfo.description.size() - 3), "\xE2\x80\xA6");
}

TEST_F(InputFile, NamesOfNodesThatAreGoneAreForgotten) {
  ScriptInfo info;
  readInputFile(dir.write("three.inp", "node a wire 0 0 0 8 node b wire 16 0 0 8 node c wire 32 0 0 8"), net, info);
  const auto all = nodes();
  // The rectangle covers only b at x=16. keepOnlyNodesOf drops b's name, and a and c keep theirs.
  net.removeInRect(10, -1, 20, 1);  // b
  info.names.keepOnlyNodesOf(net);
  EXPECT_EQ(info.names.size(), 2u);
  EXPECT_EQ(info.names.find(all[0]), "a");
  EXPECT_EQ(info.names.find(all[2]), "c");
}

// Each .inp example must yield a description containing ": " that is longer than 80 bytes, plus at
// least one named node. More than ten scripts must be found.
TEST(Examples, EveryScriptSaysWhatItShowsBeforeItsFirstStatement) {
  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VENDREL_EXAMPLES)) {
    if (entry.path().extension() != ".inp") continue;
    ++scripts;
    Network network;
    ScriptInfo info;
    readInputFile(entry.path().string(), network, info);
    // A title, a colon, and sentences.
    EXPECT_NE(info.description.find(": "), std::string::npos) << entry.path();
    EXPECT_GT(info.description.size(), 80u) << entry.path();
    EXPECT_FALSE(info.names.empty()) << entry.path();
  }
  EXPECT_GT(scripts, 10);
}

}  // namespace
}  // namespace vendrel
