#pragma once
// Change files (.rpl): "rep" replaces the kind and orientation of the node
// nearest a point, "exc" removes every node strictly inside a rectangle.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/network.h"
#include "files/read_result.h"

namespace vendrel {

// What the statements do. By default straight to the network; a caller
// that undoes a change file makes each change itself, and keeps it.
class ChangeTarget {
 public:
  virtual ~ChangeTarget() = default;
  // "rep" has found `node`.
  virtual void replace(Network& network, Node& node, std::int32_t kind, std::uint32_t quarterTurns);
  // "exc": every node strictly inside the rectangle goes.
  virtual void excise(Network& network, double x1, double y1, double x2, double y2);
};

// Applies the statements in order; the first item that cannot be read ends
// it, and statements before it stay applied.
ReadResult applyChangeFile(const std::string& path, Network& network);
// The same for changes held in memory; `name` stands for the file in the
// result.
ReadResult applyChangeText(std::string_view text, const std::string& name, Network& network);
ReadResult applyChangeFile(const std::string& path, Network& network, ChangeTarget& target);

// The nodes "exc" would remove, in the order it removes them (cells in list
// order, each cell's slots as its removals move its last node in).
std::vector<Node*> nodesToExcise(const Network& network, double x1, double y1, double x2, double y2);

}  // namespace vendrel
