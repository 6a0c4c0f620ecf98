#pragma once
// The complete state of a network as bytes, for comparing two networks bit
// for bit: the iteration count, the cell keys in list order, and every node
// in walking order with every field's exact bits (links by the walking index
// of the partner). Addresses play no part.

#include <string>

#include "engine/network.h"

namespace vendrel::test {

std::string exactState(const Network& network);

}  // namespace vendrel::test
