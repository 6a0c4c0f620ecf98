// The editor's edits and their inverses, on networks without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/network_editor.h"
#include "app/network_edits.h"
#include "app/script_clipboard.h"
#include "files/change_file.h"
#include "files/dump_file.h"
#include "tests/app/doc_test_helpers.h"
#include "tests/support/build_network.h"
#include "tests/support/dump_text.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::place;

using test::dumpOf;

// A small circuit across several cells: a chain of linked wires, a not
// gate beside them and a store far off, with signals and a velocity.
struct Circuit {
  Network network;
  NodeHandles handles;
  Node* a;
  Node* b;
  Node* c;
  Node* d;
  Node* e;
  Circuit() {
    a = place(network, 2, 0, 0);
    b = place(network, 2, 16, 0);
    c = place(network, 3, 32, 0, std::numbers::pi / 2);
    d = place(network, 0, 10, 5);  // shares a's cell
    e = place(network, 8, -100, 40, 0.1);
    connect(*a, *b);
    connect(*b, *c);
    d->signal = {3, 0, -2, 0};
    e->vx = 0.5;
  }
  NodeHandle h(Node* node) { return handles.of(node); }
};

// Applies every edit in order, checks `after`, then undoes all in reverse
// and redoes all: the dump must come back to the byte both ways.
void roundTrip(Circuit& circuit, std::vector<std::function<std::unique_ptr<NetworkEdit>()>> makers,
               const std::function<void()>& after) {
  const std::string before = dumpOf(circuit.network);
  std::vector<std::unique_ptr<NetworkEdit>> edits;
  for (auto& make : makers) {
    edits.push_back(make());
    edits.back()->apply(circuit.network, circuit.handles);
  }
  after();
  // No half-made link, no node outside every cell.
  EXPECT_EQ(circuit.network.check(), "");
  const std::string edited = dumpOf(circuit.network);
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) (*edit)->revert(circuit.network, circuit.handles);
  EXPECT_EQ(dumpOf(circuit.network), before);
  EXPECT_EQ(circuit.network.check(), "");
  for (auto& edit : edits) edit->apply(circuit.network, circuit.handles);
  EXPECT_EQ(dumpOf(circuit.network), edited);
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) (*edit)->revert(circuit.network, circuit.handles);
  EXPECT_EQ(dumpOf(circuit.network), before);
}

TEST(NetworkEdits, RemovingNodesTakesTheirLinksAndUndoingPutsThemBackInTheirSlots) {
  Circuit c;
  roundTrip(c, {[&] { return std::make_unique<RemoveNodes>(std::vector{c.h(c.a), c.h(c.b)}); }}, [&] {
    EXPECT_EQ(c.network.nodeCount(), 3u);
    EXPECT_EQ(c.c->links[3].partner, nullptr);
  });
}

TEST(NetworkEdits, MovingAcrossCellsRefilesAndUndoingRestoresTheOrder) {
  Circuit c;
  roundTrip(c, {[&] { return std::make_unique<MoveNodes>(std::vector{c.h(c.a), c.h(c.e)}, 70, -3); }}, [&] {
    EXPECT_EQ(c.a->x, 70);
    EXPECT_EQ(c.e->y, 37);
    const Network::NodePlace place = c.network.placeOf(*c.a);
    EXPECT_GE(place.slot, 0);
    EXPECT_EQ(place.cell.cx, 2);
    EXPECT_EQ(c.a->links[1].partner, c.b);  // links stay
  });
}

TEST(NetworkEdits, TurningKeepsLinksOnTheSameSides) {
  Circuit c;
  roundTrip(c, {[&] { return std::make_unique<TurnNodes>(std::vector{c.h(c.b), c.h(c.e)}, 1); },
                [&] { return std::make_unique<TurnNodes>(std::vector{c.h(c.c)}, -1); }},
            [&] {
              EXPECT_DOUBLE_EQ(c.b->angle, std::numbers::pi / 2);
              EXPECT_DOUBLE_EQ(c.e->angle, 0.1 + std::numbers::pi / 2);
              EXPECT_NEAR(c.c->angle, 0, 1e-12);
              // b's left side (port 3) faced a; after a quarter on, that side is port 2.
              EXPECT_EQ(c.b->links[2].partner, c.a);
              EXPECT_EQ(c.a->links[1].partnerPort, 2);
              EXPECT_EQ(c.b->links[0].partner, c.c);
              EXPECT_EQ(c.c->links[3].partnerPort, 0);
            });
}

TEST(NetworkEdits, LinkingAndUnlinking) {
  Circuit c;
  roundTrip(c,
            {[&] { return std::make_unique<LinkEdit>(false, c.h(c.a), 1, c.h(c.b), 3); },
             [&] { return std::make_unique<LinkEdit>(true, c.h(c.d), 2, c.h(c.e), 0); }},
            [&] {
              EXPECT_EQ(c.a->links[1].partner, nullptr);
              EXPECT_EQ(c.b->links[3].partner, nullptr);
              EXPECT_EQ(c.d->links[2].partner, c.e);
              EXPECT_EQ(c.e->links[0].partnerPort, 2);
            });
}

TEST(NetworkEdits, LinkingATakenPortChangesNothing) {
  Circuit c;
  const std::string before = dumpOf(c.network);
  LinkEdit edit(true, c.h(c.a), 1, c.h(c.d), 0);
  edit.apply(c.network, c.handles);
  EXPECT_EQ(dumpOf(c.network), before);
}

TEST(NetworkEdits, AddedNodesWithTheirLinksAndChangedValues) {
  Circuit c;
  const std::vector<Node> nodes{Node(200, 200, 0, 0, 0, 0, 8, 5), Node(216, 200, 0, 0, 0, 0, 8, 2)};
  std::vector<AddNodes::NodeLinks> links(2);
  links[0][1] = {1, 3};
  links[1][3] = {0, 1};
  auto add = std::make_shared<AddNodes*>(nullptr);
  Node changed = *c.d;
  changed.x = -40;
  changed.kind = 17;
  changed.size = 12;
  changed.signal = {1, 2, 3, 4};
  roundTrip(c,
            {[&] {
               auto edit = std::make_unique<AddNodes>(nodes, links);
               *add = edit.get();
               return edit;
             },
             [&] { return std::make_unique<ChangeNode>(c.h(c.d), changed); },
             // Edits of the new nodes by their handles, so that redo must find
             // them in their new copies.
             [&] { return std::make_unique<RemoveNodes>(std::vector{(*add)->added()[0]}); }},
            [&] {
              EXPECT_EQ(c.network.nodeCount(), 6u);
              EXPECT_EQ((*add)->added()[1]->node->links[3].partner, nullptr);
              EXPECT_EQ(c.d->x, -40);
              EXPECT_EQ(c.d->kind, 17);
              EXPECT_EQ(c.d->signal[3], 4);
            });
}

TEST(NetworkEdits, EditsOfNodesThatHaveGonePassThemOver) {
  Circuit c;
  NodeHandle a = c.h(c.a);
  RemoveNodes remove({a});
  remove.apply(c.network, c.handles);
  EXPECT_EQ(a->node, nullptr);
  MoveNodes move({a, c.h(c.b)}, 5, 0);
  move.apply(c.network, c.handles);
  EXPECT_EQ(c.b->x, 21);
  move.revert(c.network, c.handles);
  EXPECT_EQ(c.b->x, 16);
}

// The editor through a running document: every edit inside the pause
// bracket while the simulation iterates, and the network runs on from the
// edited state.
TEST(NetworkEditor, EditsWhileTheNetworkRuns) {
  CVendrelappDoc doc;
  ASSERT_TRUE(doc.StartThread());
  {
    const CVendrelappDoc::PauseScope hold(doc);
    test::addDriftingNodes(doc.GetNetwork(), 40);
  }
  NetworkEditor editor(doc);
  doc.OnRunGo();
  std::vector<std::unique_ptr<NetworkEdit>> edits;
  for (int round = 0; round < 20; ++round) {
    test::runUntil(doc, test::iterationCount(doc) + 1);
    editor.selectInRect(-1e9, -1e9, 1e9, 1e9, false);
    ASSERT_FALSE(editor.selection().empty());
    editor.select({editor.selection()[static_cast<std::size_t>(round) % editor.selection().size()]});
    std::unique_ptr<NetworkEdit> edit;
    switch (round % 3) {
      case 0: edit = editor.moveSelection(40, -8); break;
      case 1: edit = editor.turnSelection(1); break;
      default: edit = editor.removeSelection(); break;
    }
    ASSERT_NE(edit, nullptr);
    editor.apply(*edit);
    edits.push_back(std::move(edit));
  }
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) editor.revert(**edit);
  doc.OnRunStop();
  const CVendrelappDoc::PauseScope hold(doc);
  EXPECT_EQ(doc.GetNetwork().nodeCount(), 40u);
  EXPECT_EQ(doc.GetNetwork().check(), "");
}

TEST(ScriptClipboard, ASelectionRoundTripsThroughScriptText) {
  Circuit c;
  c.b->setOutput(7);
  const std::string text = scriptOfNodes({c.a, c.b, c.e});
  EXPECT_NE(text.find("connect"), std::string::npos) << text;

  const ScriptNodes pasted = nodesOfScript(text, 1000, 2000);
  ASSERT_TRUE(pasted.problem.empty()) << pasted.problem;
  ASSERT_EQ(pasted.nodes.size(), 3u);
  // The bounds' middle lands on the point; the shape is kept.
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  for (const Node& node : pasted.nodes) {
    left = std::min(left, node.x);
    right = std::max(right, node.x);
    bottom = std::min(bottom, node.y);
    top = std::max(top, node.y);
  }
  EXPECT_DOUBLE_EQ((left + right) / 2, 1000);
  EXPECT_DOUBLE_EQ((bottom + top) / 2, 2000);
  EXPECT_DOUBLE_EQ(right - left, 116);

  // Filed into another network: the link among them and the front value
  // come along; the link to c (not copied) does not.
  Network other;
  NodeHandles handles;
  AddNodes add(pasted.nodes, pasted.links);
  add.apply(other, handles);
  test::expectLinksSymmetric(other);
  int links = 0, fronts = 0;
  for (const Node* node : test::nodesInWalkOrder(other)) {
    for (const Link& link : node->links) links += link.partner != nullptr;
    fronts += node->nextSignal[0] == 7;
  }
  EXPECT_EQ(links, 2);  // one link, seen from both ends
  EXPECT_EQ(fronts, 1);
}

TEST(ScriptClipboard, TextThatIsNotAScriptGivesNothingAndSaysWhy) {
  for (const std::string_view text : {"", "hello there", "node a wire 1 two 0 8", "connect a b"}) {
    const ScriptNodes pasted = nodesOfScript(text, 0, 0);
    EXPECT_TRUE(pasted.nodes.empty()) << text;
    EXPECT_NE(pasted.problem.find("Nothing pasted"), std::string::npos) << text;
  }
}

// A change file applied through the editor does what applying it straight
// does, to the byte, and is one edit that undoes and redoes all of it.
TEST(NetworkEditor, AChangeFileIsOneEditThatUndoesEverythingItDid) {
  test::TempDir dir;
  // Turns b (linked on both sides), cuts away a (b's partner) and d, and
  // turns c, whose partner b has turned.
  const std::string changes = dir.write("edit.rpl", "rep 16 0 not 1\nexc -5 -5 12 12\nREP 32 0 wire 3\nrep 500 500 wire 0\n");
  auto build = [](Network& network) {
    Node* a = place(network, 2, 0, 0);
    Node* b = place(network, 2, 16, 0);
    Node* c = place(network, 3, 32, 0, std::numbers::pi / 2);
    place(network, 0, 10, 5);
    connect(*a, *b);
    connect(*b, *c);
    b->signal = {1, 2, 3, 4};
  };
  Network straight;
  build(straight);
  ASSERT_TRUE(applyChangeFile(changes, straight).complete());

  CVendrelappDoc doc;
  ASSERT_TRUE(doc.StartThread());
  NetworkEditor editor(doc);
  std::string before;
  {
    const CVendrelappDoc::PauseScope hold(doc);
    build(doc.GetNetwork());
    before = dumpOf(doc.GetNetwork());
  }
  NetworkEditor::AppliedChanges applied = editor.applyChangeFile(changes);
  ASSERT_TRUE(applied.read.complete());
  ASSERT_NE(applied.edit, nullptr);
  const CVendrelappDoc::PauseScope hold(doc);
  Network& network = doc.GetNetwork();
  const std::string after = dumpOf(network);
  EXPECT_EQ(after, dumpOf(straight));
  EXPECT_EQ(network.nodeCount(), 2u);
  applied.edit->revert(network, editor.handles());
  EXPECT_EQ(dumpOf(network), before);
  EXPECT_EQ(network.check(), "");
  applied.edit->apply(network, editor.handles());
  EXPECT_EQ(dumpOf(network), after);
  applied.edit->revert(network, editor.handles());
  EXPECT_EQ(dumpOf(network), before);
}

TEST(NetworkEditor, AChangeFileThatChangesNothingGivesNoEdit) {
  test::TempDir dir;
  CVendrelappDoc doc;
  ASSERT_TRUE(doc.StartThread());
  NetworkEditor editor(doc);
  const NetworkEditor::AppliedChanges applied = editor.applyChangeFile(dir.write("none.rpl", "rep 0 0 wire 0\n"));
  EXPECT_TRUE(applied.read.complete());
  EXPECT_EQ(applied.edit, nullptr);
}

}  // namespace
}  // namespace vendrel
