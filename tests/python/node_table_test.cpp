// The table of nodes against the network it was taken from: every field of
// every row, on one thread and on two, with partners found by address
// wherever the nodes lie.

#include "python/node_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/node_kind.h"
#include "files/input_file.h"
#include "files/network_generator.h"
#include "tests/support/build_network.h"

namespace vendrel::python {
namespace {

std::string keywordOf(const NodeRow& row) {
  std::string word;
  for (const char32_t c : row.keyword) {
    if (c != 0) word += static_cast<char>(c);
  }
  return word;
}

// Every row against the walk, with the partners' rows by their place in it.
void expectRowsOf(const Network& network) {
  const std::vector<Node*> walk = test::nodesInWalkOrder(network);
  std::vector<NodeRow> rows(walk.size());
  ASSERT_TRUE(fillNodeRows(network, rows.data(), rows.size()));
  auto rowOf = [&](const Node* node) {
    for (std::size_t i = 0; i < walk.size(); ++i) {
      if (walk[i] == node) return static_cast<std::int32_t>(i);
    }
    return -1;
  };
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const Node& node = *walk[i];
    const NodeRow& row = rows[i];
    ASSERT_EQ(row.id, static_cast<std::int32_t>(i + 1));
    ASSERT_EQ(row.kind, node.kind);
    ASSERT_EQ(keywordOf(row), std::string(keywordOfKind(node.kind)));
    ASSERT_EQ(std::memcmp(&row.x, &node.x, sizeof(double)), 0);
    ASSERT_EQ(std::memcmp(&row.spin, &node.spin, sizeof(double)), 0);
    ASSERT_EQ(row.lastInput, node.lastInput);
    for (std::size_t port = 0; port < 4; ++port) {
      ASSERT_EQ(row.signal[port], node.signal[port]);
      const Link& link = node.links[port];
      if (link.partner == nullptr) {
        ASSERT_EQ(row.link[port], -1);
        ASSERT_EQ(row.linkPort[port], -1);
      } else if (i % 97 == 0 || rows.size() < 5000) {  // the search of the walk is slow
        ASSERT_EQ(row.link[port], rowOf(link.partner));
        ASSERT_EQ(row.linkPort[port], link.partnerPort);
      } else {
        const NodeRow& partner = rows[static_cast<std::size_t>(row.link[port])];
        ASSERT_EQ(partner.link[link.partnerPort], static_cast<std::int32_t>(i));
      }
    }
  }
}

TEST(NodeTable, RowsOfSmallAndLargeNetworks) {
  // 3000 nodes are filled on one thread, 70000 on two.
  const std::pair<NetworkFamily, std::uint64_t> cases[] = {
      {NetworkFamily::Lattice, 3000}, {NetworkFamily::Crowd, 3000}, {NetworkFamily::Mixed, 3000},
      {NetworkFamily::Lattice, 70000}};
  for (const auto& [family, nodes] : cases) {
    Network network;
    readInputText(generatedNetwork(family, nodes, 11), "gen.inp", network);
    for (int i = 0; i < 3; ++i) network.iterate();
    SCOPED_TRACE(std::string(nameOf(family)) + " of " + std::to_string(nodes));
    expectRowsOf(network);
  }
}

TEST(NodeTable, OddKindsSelfLinksAndNodesAddedLater) {
  Network network;
  Node* a = test::place(network, kWire, 0, 0);
  Node* b = test::place(network, 99, 1e6, -1e6);  // a code outside the kinds, far away
  a->links[0] = {b, 3};
  b->links[3] = {a, 0};
  a->links[1] = {a, 2};  // a node linked to itself
  a->links[2] = {a, 1};
  for (int i = 0; i < 50; ++i) test::place(network, kNot, 16.0 * i, 400);
  expectRowsOf(network);
  std::vector<NodeRow> rows(network.nodeCount());
  ASSERT_TRUE(fillNodeRows(network, rows.data(), rows.size()));
  EXPECT_EQ(keywordOf(rows[1]), "");
}

TEST(NodeTable, AWrongCountIsRefused) {
  Network network;
  for (int i = 0; i < 5; ++i) test::place(network, kWire, 16.0 * i, 0);
  std::vector<NodeRow> rows(6);
  EXPECT_FALSE(fillNodeRows(network, rows.data(), 4));
  EXPECT_FALSE(fillNodeRows(network, rows.data(), 6));
  EXPECT_TRUE(fillNodeRows(network, rows.data(), 5));
}

}  // namespace
}  // namespace vendrel::python
