/*
 * Converts between selected nodes and script text for the clipboard. Copying builds a scratch
 * network of copies of the nodes, keeps only the links whose partner is also among them, and
 * writes that network with writeScript. Pasting reads the text into another scratch network and
 * refuses incomplete or node-free text with a problem message. Otherwise it numbers the nodes in
 * the order the cells list them, turns each partner pointer into such a number, and shifts every
 * node so the middle of their bounds lands at the asked point.
 */
#include "app/script_clipboard.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "files/input_file.h"
#include "files/script_writer.h"

namespace vendrel {

namespace {

constexpr const char* kClipboardName = "the clipboard";

// A network of copies of `nodes`, linked among themselves as they are.
void copyInto(Network& network, const std::vector<const Node*>& nodes) {
  // Maps each original to its copy so links can be pointed at copies; the copies' links are
  // cleared first so none still point into the caller's network.
  std::unordered_map<const Node*, Node*> copies;
  for (const Node* node : nodes) {
    Node record = *node;
    record.links = {};
    copies.emplace(node, network.addNode(record));
  }
  for (const Node* node : nodes) {
    for (std::size_t p = 0; p < 4; ++p) {
      const Link& link = node->links[p];
      const auto partner = copies.find(link.partner);
      // Links to nodes outside the selection are dropped, so the script holds only links among the
      // copied nodes.
      if (link.partner == nullptr || partner == copies.end()) continue;
      copies[node]->links[p] = {partner->second, link.partnerPort};
    }
  }
}

}  // namespace

std::string scriptOfNodes(const std::vector<const Node*>& nodes) {
  Network network;
  copyInto(network, nodes);
  std::ostringstream out;
  writeScript(network, out);
  return out.str();
}

ScriptNodes nodesOfScript(std::string_view text, double x, double y) {
  ScriptNodes pasted;
  Network network;
  const ReadResult read = readInputText(text, kClipboardName, network);
  if (!read.complete()) {
    pasted.problem = "Nothing pasted: " + read.describe() + " (not the lines of a script).";
    return pasted;
  }
  if (network.nodeCount() == 0) {
    pasted.problem = "Nothing pasted: the clipboard holds no node statement of a script.";
    return pasted;
  }
  // Gives each node its position in pasted.nodes; the links refer to nodes by these positions.
  std::unordered_map<const Node*, int> index;
  double left = 0, right = 0, bottom = 0, top = 0;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      // The first node seeds the bounds, so that a fragment lying far from the origin is not
      // stretched towards 0.
      if (index.empty()) {
        left = right = node->x;
        bottom = top = node->y;
      }
      index.emplace(node, static_cast<int>(index.size()));
      left = std::min(left, node->x);
      right = std::max(right, node->x);
      bottom = std::min(bottom, node->y);
      top = std::max(top, node->y);
      pasted.nodes.push_back(*node);
    }
  }
  // Nodes at x 2 and 6 pasted at x 10: the middle is 4, so dx is 6 and they land at 8 and 12.
  const double dx = x - (left + right) / 2;
  const double dy = y - (bottom + top) / 2;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      AddNodes::NodeLinks links;
      for (std::size_t p = 0; p < 4; ++p) {
        if (const Node* partner = node->links[p].partner) links[p] = {index.at(partner), node->links[p].partnerPort};
      }
      pasted.links.push_back(links);
    }
  }
  for (Node& node : pasted.nodes) {
    node.x += dx;
    node.y += dy;
  }
  return pasted;
}

}  // namespace vendrel
