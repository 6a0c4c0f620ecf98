// What the inspector reads of a node: which node lies under a point, its
// values and record numbers, how they are shown, and readings made on a
// thread of their own at a running network's turn.

#include "app/node_reading.h"

#include <gtest/gtest.h>

#include <map>

#include "app/node_pick.h"
#include "app/node_watch.h"
#include "app/vendrelapp_doc.h"
#include "tests/app/doc_test_helpers.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::place;

// An inverter linked to the wire on its right, and a third node far off.
class NodeReadingTest : public ::testing::Test {
 protected:
  NodeReadingTest() {
    inverter = place(network, 3, 0, 0);
    wire = place(network, 2, 16, 0, 1.5707963267948966);
    far = place(network, 12, 400, -300, 0, 4);
    connect(*inverter, *wire);
    names.add(inverter, "inv");
    names.finish();
    inverter->signal[0] = -7;
    network.iteration = 5;
  }

  std::map<std::string, std::string> fieldsOf(const NodeReading& reading) {
    std::map<std::string, std::string> fields;
    for (const InspectorField& f : inspectorFields(reading)) fields[f.label] = f.text;
    return fields;
  }

  Network network;
  NodeNames names;
  Node* inverter = nullptr;
  Node* wire = nullptr;
  Node* far = nullptr;
};

TEST_F(NodeReadingTest, ThePointerPicksTheNodeWhoseCircleHoldsItNearestFirst) {
  EXPECT_EQ(pickNode(network, 3, -5, 0), inverter);
  EXPECT_EQ(pickNode(network, 9, 0, 0), wire) << "inside both circles: the nearer centre";
  EXPECT_EQ(pickNode(network, 0, 8.5, 1), nullptr);
  EXPECT_EQ(pickNode(network, 403, -300, 0), far);
  EXPECT_EQ(pickNode(network, 400, -305.5, 0), nullptr);
  EXPECT_EQ(pickNode(network, 400, -305.5, 6), far) << "a small node within reach of the pointer";
  EXPECT_EQ(pickNode(network, 200, 200, 0), nullptr);
}

TEST_F(NodeReadingTest, AReadingHasEveryValueAndTheNumbersOfADumpSavedNow) {
  const auto reading = readNode(network, names, NodeQuery{1, 1});
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->node, inverter);
  const auto fields = fieldsOf(*reading);
  EXPECT_EQ(fields.at("Kind"), "not (code 3)");
  EXPECT_EQ(fields.at("Name"), "inv");
  EXPECT_EQ(fields.at("Record"), "1");
  EXPECT_EQ(fields.at("Centre"), "0, 0");
  EXPECT_EQ(fields.at("Heading"), "0 rad (0\xC2\xB0)");
  EXPECT_EQ(fields.at("Velocity"), "0, 0");
  EXPECT_EQ(fields.at("Size"), "8");
  EXPECT_EQ(fields.at("Signal 0 (front)"), "-7");
  EXPECT_EQ(fields.at("Signal 1 (right)"), "0");
  EXPECT_EQ(fields.at("Link 1 (right)"), "record 2, port 2");
  EXPECT_EQ(fields.at("Link 0 (front)"), "none");
  EXPECT_EQ(fields.at("Last input (pulse)"), "0");
  EXPECT_EQ(inspectorLabels().size(), fields.size());

  const auto other = readNode(network, names, NodeQuery{16, 0});
  ASSERT_TRUE(other.has_value());
  const auto wireFields = fieldsOf(*other);
  EXPECT_EQ(wireFields.at("Name"), "(none)");
  EXPECT_EQ(wireFields.at("Heading"), "1.5707963267948966 rad (90\xC2\xB0)");
  EXPECT_EQ(wireFields.at("Link 2 (back)"), "record 1, port 1");
  EXPECT_EQ(other->iteration, 5u);
}

TEST_F(NodeReadingTest, ANodeReadBeforeIsFollowedWhileItLasts) {
  // Held: the wire, wherever the pointer is; once gone, nothing or the node
  // at the point, as the query says.
  NodeQuery held{1, 1, 0, wire, false};
  EXPECT_EQ(readNode(network, names, held)->node, wire);
  network.removeInRect(10, -5, 20, 5);
  EXPECT_FALSE(readNode(network, names, held).has_value());
  held.orAtPoint = true;
  EXPECT_EQ(readNode(network, names, held)->node, inverter);
  EXPECT_EQ(fieldsOf(*readNode(network, names, held)).at("Link 1 (right)"), "none");
}

TEST(NodeWatch, ReadsARunningNetworkAtItsTurnAndGivesUpWhenLetGo) {
  CVendrelappDoc doc;
  {
    CVendrelappDoc::PauseScope hold(doc);
    test::addDriftingNodes(doc.GetNetwork(), 3);
  }
  doc.OnRunGo();
  NodeWatch watch;
  watch.setReader([&doc](std::stop_token stop, const std::function<void(const Network&, const NodeNames&)>& read) {
    return doc.ReadNetwork(std::move(stop), [&](const Network& network) { read(network, doc.Names()); });
  });
  std::optional<NodeWatch::Result> result;
  // The first drifting node starts at the origin and moves off to the right
  // and down; one far to the left is nowhere.
  const std::uint64_t first = watch.request(NodeQuery{-1000, 0});
  const std::uint64_t second = watch.request(NodeQuery{0, 0, 1e6});
  EXPECT_GT(second, first);
  while (!(result = watch.takeFinished()) || result->serial != second) {
    std::this_thread::yield();
  }
  ASSERT_TRUE(result->reading.has_value());
  EXPECT_EQ(result->reading->kind, 2);
  // Moving nodes change cells, and so their places in the walk.
  EXPECT_GE(result->reading->recordId, 1u);
  EXPECT_LE(result->reading->recordId, 3u);

  watch.setReader({});  // returns once no reading is under way
  EXPECT_FALSE(watch.busy());
  watch.request(NodeQuery{});
  EXPECT_FALSE(watch.busy()) << "without a reader nothing is read";
  doc.OnRunStop();
}

}  // namespace
}  // namespace vendrel
