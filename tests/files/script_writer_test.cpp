/*
 * Writes networks as scripts and checks them by reading each script back through readInputFile.
 * The result is compared with the original by exact state, by dump and by writing the script a
 * second time. A script cannot hold some kinds of state, and the writer reports these as
 * ScriptFinding entries. The tests check the exact wording of each finding, that scriptFindings
 * reports the same without writing, and that everything the writer did write reads back
 * completely. The ScriptWriter fixture supplies a temporary directory, and readBack insists on a
 * full read.
 */
#include "files/script_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "files/network_generator.h"
#include "tests/support/build_network.h"
#include "tests/support/dump_text.h"
#include "tests/support/network_state.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::nodesInWalkOrder;
using test::place;

// The findings are moved out only when a pointer is given. The script text is returned either way,
// so callers that only want bytes can leave the pointer out.
std::string scriptOf(const Network& network, std::vector<ScriptFinding>* findings = nullptr) {
  std::ostringstream out;
  std::vector<ScriptFinding> found = writeScript(network, out);
  if (findings != nullptr) *findings = std::move(found);
  return out.str();
}

using test::dumpOf;

// Each finding ends with a newline, so an empty list gives "". The tests compare against "" to
// mean "nothing was lost".
std::string describe(const std::vector<ScriptFinding>& findings) {
  std::string text;
  for (const ScriptFinding& finding : findings) text += finding.describe() + "\n";
  return text;
}

class ScriptWriter : public ::testing::Test {
 protected:
  // Reads `script` into `network`, which must take all of it.
  void readBack(const std::string& script, Network& network) {
    const ReadResult r = readInputFile(dir.write("net.inp", script), network);
    // An ASSERT inside a helper returns only from readBack. The calling test goes on and compares
    // whatever was read, with this failure already recorded.
    ASSERT_TRUE(r.complete()) << r.describe();
  }

  test::TempDir dir;
};

// Networks as scripts make them, with awkward numbers: each written as a
// script and read back is the same network, to the bit.
TEST_F(ScriptWriter, ReadingTheScriptBackGivesTheSameNetwork) {
  // The int32 extremes check that front values survive the trip through text at both ends of their
  // range.
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::pair<const char*, std::function<void(Network&)>> networks[] = {
      {"empty", [](Network&) {}},
      {"every kind, linked in pairs, with front values",
       [](Network& net) {
         // Each kind sits 16 apart on x. Even kinds get kind + 1 and odd kinds get -kind; for
         // example, kind 3 gets -3. Each odd node is connected to the node placed just before it.
         for (std::int32_t kind = 0; kind < kKindCount; ++kind) {
           Node* node = place(net, kind, 16.0 * kind, 0, kHalfPi);
           node->setOutput(kind % 2 == 0 ? kind + 1 : -kind);
           if (kind % 2 == 1) connect(*nodesInWalkOrder(net)[static_cast<std::size_t>(kind - 1)], *node);
         }
         // The first two fronts are then overwritten with the extremes.
         nodesInWalkOrder(net)[0]->setOutput(kMin);
         nodesInWalkOrder(net)[1]->setOutput(kMax);
       }},
      {"awkward numbers",
       [](Network& net) {
         // This covers -0.0, the largest double below 2 pi, and 1/3, which has no exact decimal
         // form; all must come back bit for bit.
         place(net, kWire, 0.1, -0.0, std::nextafter(kTwoPi, 0.0), 1.0 / 3);
         place(net, kNot, 1e300, -1e-300, 5e-324, 0);
         place(net, kDelta, -123456.789e3, 2.5e-8, kPi, -8);
         // This covers the largest double as the last value and the smallest subnormal as a
         // centre.
         place(net, kStore, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
               1e-17, std::numeric_limits<double>::max());
       }},
      {"a crowded cell and links across cells",
       [](Network& net) {
         // Thirty nodes with kinds cycling through all codes are packed 0.5 apart in x and 0.25
         // apart in y, and then linked in pairs (0,1), (2,3) and so on.
         for (int i = 0; i < 30; ++i) place(net, i % kKindCount, 0.5 * i, 0.25 * i, 0.2 * i, 2);
         const auto all = nodesInWalkOrder(net);
         for (std::size_t i = 0; i + 1 < all.size(); i += 2) connect(*all[i], *all[i + 1]);
         // A node far from the rest is linked to the last of the thirty, so the link spans cells.
         Node* far = place(net, kWire, 100, 100, kPi);
         connect(*far, *all[29]);
       }},
  };
  for (const auto& [what, build] : networks) {
    SCOPED_TRACE(what);
    Network original;
    build(original);
    std::vector<ScriptFinding> findings;
    const std::string script = scriptOf(original, &findings);
    EXPECT_EQ(describe(findings), "");
    Network back;
    readBack(script, back);
    // Both networks are compared by their exact state, field by field and bit by bit.
    EXPECT_TRUE(test::exactState(back) == test::exactState(original));
    // Writing the read-back network gives the same bytes, so a second trip changes nothing.
    EXPECT_EQ(scriptOf(back), script);
    EXPECT_EQ(dumpOf(back), dumpOf(original));
  }
}

// Generated networks and the examples, as read: the same again, and a
// second script and dump are the same bytes.
TEST_F(ScriptWriter, GeneratedNetworksAndExamplesComeBackTheSame) {
  std::vector<std::string> paths;
  for (const NetworkFamily family : kNetworkFamilies) {
    // One network is generated per family, with 600 nodes and seed 5, and written to a file so it
    // is read the way the examples are.
    paths.push_back(dir.write(std::string(nameOf(family)) + ".inp", generatedNetwork(family, 600, 5)));
  }
  for (const auto& entry : std::filesystem::directory_iterator(VENDREL_EXAMPLES)) {
    if (entry.path().extension() == ".inp") paths.push_back(entry.path().string());
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Network original;
    ASSERT_TRUE(readInputFile(path, original).complete());
    std::vector<ScriptFinding> findings;
    const std::string script = scriptOf(original, &findings);
    EXPECT_EQ(describe(findings), "");
    Network back;
    readBack(script, back);
    // These networks are compared by kind, next signals and heading, node by node in walk order,
    // and then by dump and by a second script.
    const auto before = nodesInWalkOrder(original);
    const auto after = nodesInWalkOrder(back);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i]->kind, before[i]->kind);
      EXPECT_EQ(after[i]->nextSignal, before[i]->nextSignal);
      EXPECT_EQ(after[i]->angle, before[i]->angle);
    }
    EXPECT_EQ(dumpOf(back), dumpOf(original));
    EXPECT_EQ(scriptOf(back), script);
  }
}

TEST_F(ScriptWriter, WritesOneStatementToALine) {
  Network net;
  Node* lamp = place(net, kIns, 0, 0, kHalfPi);
  Node* wire = place(net, kWire, 16, 0, kHalfPi);
  // A fourth value of 4 replaces the 8 that the other two nodes are written with. 1e-7 is written
  // as "1e-07", and pi/2 is written with enough digits to read back to the same double.
  place(net, kNot, -40.5, 1e-7, 0, 4);
  connect(*lamp, *wire);
  lamp->setOutput(1);
  // Nodes are named n1, n2 and so on in the order they were placed. The heading comes first, then
  // all node lines, then connect lines, then setnum for fronts.
  EXPECT_EQ(scriptOf(net),
            "A network written as a script: its nodes, their links and front values.\n\n"
            "node n1 ins 0 0 1.5707963267948966 8\n"
            "node n2 wire 16 0 1.5707963267948966 8\n"
            "node n3 not -40.5 1e-07 0 4\n"
            "connect n1 n2\n"
            "setnum n1 1\n");
}

// Each kind of state a script cannot hold is named, with the nodes that
// hold it; the rest is written, and reads back completely.
TEST_F(ScriptWriter, NamesWhatAScriptCannotHold) {
  // Each case changes the two linked wires and states the findings text and what must come back.
  // The defaults of 2 and 2 mean both nodes and one link, counted at both ends.
  struct Case {
    const char* what;
    std::function<void(Network&, Node&, Node&)> change;  // two wires side by side, linked
    std::string said;  // the findings, one a line
    std::size_t nodesBack = 2;
    std::size_t linkEndsBack = 2;
  } cases[] = {
      {"nothing", [](Network&, Node&, Node&) {}, "", 2, 2},
      {"a velocity and a spin",
       [](Network&, Node& a, Node& b) {
         a.vy = 0.5;
         b.spin = -0.01;
       },
       "1 moving node (a script places every node at rest): n1 at (0, 0)\n"
       "1 turning node (a script places every node without spin): n2 at (16, 0)\n"},
      {"a heading beyond one turn", [](Network&, Node& a, Node&) { a.angle = 7; },
       "1 heading outside one turn (a script takes headings from 0 up to 2 pi, and brings the others within one "
       "turn): n1 at (0, 0)\n"},
      {"ports that do not face each other",
       [](Network&, Node& a, Node& b) {
         // This clears the ports that connect used and links ports 0 and 2, which do not face each
         // other. The link is left out, so no link ends come back.
         a.links[1] = {};
         b.links[3] = {};
         a.links[0] = {&b, 2};
         b.links[2] = {&a, 0};
       },
       "1 link that connect would not make (connect links the ports that face each other, and only two different "
       "nodes linked both ways; left out): n1 port 0 - n2 port 2\n",
       2, 0},
      {"a node linked to itself, and a one-sided link",
       [](Network&, Node& a, Node& b) {
         // A self-link and a one-sided link are both named. The original connect link on the other
         // ports is untouched, so two link ends still come back.
         a.links[0] = {&a, 2};
         a.links[2] = {&a, 0};
         b.links[0] = {&a, 3};
       },
       "2 links that connect would not make (connect links the ports that face each other, and only two different "
       "nodes linked both ways; left out): n1 port 0 - n1 port 2, n2 port 0 - n1 port 3\n"},
      {"lit fronts: a wire's is lost, an ins keeps its own",
       [](Network&, Node& a, Node& b) {
         a.signal[0] = a.nextSignal[0] = 4;
         // Only the wire's lit front is named. The ins keeps its own front, which a setnum can
         // restore.
         b.kind = kIns;
         b.signal[0] = b.nextSignal[0] = 5;
       },
       "1 lit front that a script cannot light (their kinds compute their fronts, so the first iteration "
       "overwrites a setnum value): n1 at (0, 0)\n"},
      {"side signals and a pulse's memory",
       [](Network&, Node& a, Node& b) {
         a.signal[2] = 1;
         b.nextSignal[3] = -1;
         b.kind = kPulse;
         b.lastInput = 3;
       },
       "2 nodes with signals on a side or the back (a script sets fronts only): n1 at (0, 0), n2 at (16, 0)\n"
       "1 pulse remembering an input (a script starts every pulse with none): n2 at (16, 0)\n"},
      {"a kind code no kind has", [](Network&, Node& a, Node&) { a.kind = 99; },
       "1 node of a kind code outside 0 to 24 (a script has no word for them: written as ins, which a script "
       "makes of any word it does not know): n1 at (0, 0)\n"},
      {"nodes the engine left outside their cells",
       [](Network&, Node& a, Node& b) {
         // Moving y without refiling leaves both nodes in their old cell.
         a.y = 64;
         b.y = 64;
       },
       "2 nodes outside the cells that hold them (a script files every node in the cell its centre lies in, which "
       "changes the order the nodes are walked in, and with it the last bits of later iterations): n1 at (0, 64), "
       "n2 at (16, 64)\n"},
      {"a centre that is not a number",
       [](Network&, Node& a, Node&) { a.x = std::numeric_limits<double>::quiet_NaN(); },
       "1 node left out (a centre, heading or size that is not a finite number, which a script cannot hold; their "
       "links are left out too): n1 at (nan, 0)\n",
       1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network net;
    Node* a = place(net, kWire, 0, 0);
    Node* b = place(net, kWire, 16, 0);
    connect(*a, *b);
    c.change(net, *a, *b);
    std::vector<ScriptFinding> findings;
    const std::string script = scriptOf(net, &findings);
    EXPECT_EQ(describe(findings), c.said);
    // No finding may point to a node outside the network it was made from.
    for (const ScriptFinding& finding : findings) {
      for (const ScriptLossItem& item : finding.items) EXPECT_TRUE(item.node == a || item.node == b);
    }
    EXPECT_EQ(describe(scriptFindings(net)), c.said) << "found alike without writing";
    Network back;
    readBack(script, back);
    EXPECT_EQ(back.nodeCount(), c.nodesBack);
    // This counts link ends, not links, so a link made both ways counts 2.
    std::size_t ends = 0;
    for (const Node* node : nodesInWalkOrder(back)) {
      for (const Link& link : node->links) ends += link.partner != nullptr ? 1 : 0;
    }
    EXPECT_EQ(ends, c.linkEndsBack);
  }
}

TEST_F(ScriptWriter, LongListsAreCut) {
  Network net;
  // This makes two more moving nodes than a finding keeps items for. The nodes are 20 apart, and
  // each has vx = 1.
  const std::size_t moving = ScriptFinding::kMostItems + 2;
  for (std::size_t i = 0; i < moving; ++i) place(net, kWire, 20.0 * static_cast<double>(i), 0)->vx = 1;
  const std::vector<ScriptFinding> findings = scriptFindings(net);
  ASSERT_EQ(findings.size(), 1u);
  // The count covers every node, while the items stop at the cap. The last item is numbered
  // kMostItems, so numbering starts at 1.
  EXPECT_EQ(findings[0].count, moving);
  ASSERT_EQ(findings[0].items.size(), ScriptFinding::kMostItems);
  EXPECT_EQ(findings[0].items.back().number, ScriptFinding::kMostItems);
  // describe(2) lists two items and folds the rest into "and N more". Here N is 10002 − 2 = 10000.
  EXPECT_EQ(findings[0].describe(2),
            "10002 moving nodes (a script places every node at rest): n1 at (0, 0), n2 at (20, 0), and 10000 more");
}

// Whatever ports two nodes are linked by, in whatever places, the link is
// either made again by a connect (from one end or the other) or named.
TEST_F(ScriptWriter, EveryLinkIsMadeAgainOrNamed) {
  // Each row gives b's centre and heading relative to a, which sits at the origin with heading
  // 0.7.
  const double places[][3] = {{16, 0, 0}, {16, 16, 0}, {-16, 16, 0.3}, {0, -16, kPi}, {11.3, -11.3, 5.5}};
  std::size_t made = 0;
  for (const auto& [x, y, angle] : places) {
    for (int portA = 0; portA < 4; ++portA) {
      for (int portB = 0; portB < 4; ++portB) {
        SCOPED_TRACE(testing::Message() << x << "," << y << " ports " << portA << " " << portB);
        Network net;
        Node* a = place(net, kWire, 0, 0, 0.7);
        Node* b = place(net, kWire, x, y, angle);
        // Every one of the 16 port pairs is tried, linked both ways by hand rather than by
        // connect.
        a->links[static_cast<std::size_t>(portA)] = {b, portB};
        b->links[static_cast<std::size_t>(portB)] = {a, portA};
        std::vector<ScriptFinding> findings;
        const std::string script = scriptOf(net, &findings);
        Network back;
        readBack(script, back);
        const auto read = nodesInWalkOrder(back);
        ASSERT_EQ(read.size(), 2u);
        const Link& link = read[0]->links[static_cast<std::size_t>(portA)];
        // With no findings, the link must be rebuilt on the same ports. Otherwise it must be named
        // as UnmadeLink and no link at all may come back.
        if (findings.empty()) {
          EXPECT_EQ(link.partner, read[1]);
          EXPECT_EQ(link.partnerPort, portB);
          ++made;
        } else {
          ASSERT_EQ(findings.size(), 1u);
          EXPECT_EQ(findings[0].loss, ScriptLoss::UnmadeLink);
          for (const Node* node : read) {
            for (const Link& l : node->links) EXPECT_EQ(l.partner, nullptr);
          }
        }
      }
    }
  }
  // Exactly one port pair per place is remade, so the number remade equals the number of places.
  EXPECT_EQ(made, std::size(places)) << "one pair of ports faces for each place";
}

TEST_F(ScriptWriter, AFileIsWrittenWholeOrNotAtAll) {
  Network net;
  place(net, kWire, 0, 0)->vx = 1;
  // The moving node raises one finding, but the file is still written.
  const ScriptWriteResult written = writeScriptFile(net, dir.file("net.inp"));
  EXPECT_TRUE(written.written.ok) << written.written.describe();
  EXPECT_EQ(written.findings.size(), 1u);
  EXPECT_EQ(test::readWholeFile(dir.file("net.inp")), scriptOf(net));

  // Writing to a directory's path fails, and the system's error text is carried into describe().
  const ScriptWriteResult refused = writeScriptFile(net, dir.path().string());
  EXPECT_FALSE(refused.written.ok);
  EXPECT_NE(refused.written.describe().find("Is a directory"), std::string::npos) << refused.written.describe();
}

}  // namespace
}  // namespace vendrel
