#pragma once
// Change files (.rpl): "rep" replaces the kind and orientation of the node
// nearest a point, "exc" removes every node strictly inside a rectangle.

#include <string>
#include <string_view>

#include "engine/network.h"
#include "files/read_result.h"

namespace vendrel {

// Applies the statements in order; the first item that cannot be read ends
// it, and statements before it stay applied.
ReadResult applyChangeFile(const std::string& path, Network& network);
// The same for changes held in memory; `name` stands for the file in the
// result.
ReadResult applyChangeText(std::string_view text, const std::string& name, Network& network);

}  // namespace vendrel
