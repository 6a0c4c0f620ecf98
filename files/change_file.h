#pragma once
// Change files (.rpl): "rep" replaces the kind and orientation of the node
// nearest a point, "exc" removes every node strictly inside a rectangle.

#include <string>

#include "engine/network.h"
#include "files/read_result.h"

namespace vendrel {

// Applies the statements in order; the first item that cannot be read ends
// it, and statements before it stay applied.
ReadResult applyChangeFile(const std::string& path, Network& network);

}  // namespace vendrel
