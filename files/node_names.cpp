/*
 * Stores node names as an offset and length into one shared string. add() appends in call order,
 * and finish() sorts by node address, which find() needs for its binary search. keepOnlyNodesOf()
 * drops entries whose node is in no cell of the network.
 */
#include "files/node_names.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace vendrel {

namespace {
// Offsets and lengths are 32 bits, so the text may grow no larger than this.
constexpr std::size_t kLongestText = std::numeric_limits<std::uint32_t>::max();
}

void NodeNames::add(const Node* node, std::string_view name) {
  // Names past 4 GiB of them are not kept: such a script names nothing
  // anyone reads one by one.
  if (node == nullptr || text_.size() + name.size() > kLongestText) return;
  entries_.push_back({node, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size())});
  text_.append(name);
}

void NodeNames::finish() {
  const auto byNode = [](const Entry& a, const Entry& b) { return std::less<const Node*>()(a.node, b.node); };
  // The sort is stable, so a node added twice keeps its first name where find() looks.
  if (!std::ranges::is_sorted(entries_, byNode)) std::ranges::stable_sort(entries_, byNode);
}

std::string_view NodeNames::find(const Node* node) const {
  const auto it = std::ranges::lower_bound(entries_, node, std::less<const Node*>(), &Entry::node);
  if (it == entries_.end() || it->node != node) return {};
  return std::string_view(text_).substr(it->offset, it->length);
}

void NodeNames::keepOnlyNodesOf(const Network& network) {
  if (entries_.empty()) return;
  std::vector<const Node*> live;
  live.reserve(network.nodeCount());
  for (const Cell* cell : network.cells()) {
    for (const Node* node : cell->nodes) live.push_back(node);
  }
  std::ranges::sort(live, std::less<const Node*>());
  // One sort of the live nodes makes each entry's check a binary search.
  std::erase_if(entries_, [&](const Entry& e) { return !std::ranges::binary_search(live, e.node, std::less<const Node*>()); });
}

void NodeNames::swap(NodeNames& other) noexcept {
  entries_.swap(other.entries_);
  text_.swap(other.text_);
}

}  // namespace vendrel
