#pragma once
// Helpers for driving a document from the calling thread as the shell would.
// Every wait here is on the document's own state, never on the clock.

#include <cstdint>

#include "app/vendrelapp_doc.h"

namespace vendrel::test {

// A few nodes that drift and spin, so that every iteration changes them.
void addDriftingNodes(Network& network, int count);

// Iteration count, read inside the pause bracket.
std::uint32_t iterationCount(CVendrelappDoc& doc);

// Takes brackets until the count reaches `target` and returns it; a running
// simulation begins at least one iteration between two brackets.
std::uint32_t runUntil(CVendrelappDoc& doc, std::uint32_t target);

// Waits until the freshly started thread has acknowledged its park.
void waitForPark(const CVendrelappDoc& doc);

// Every node field, link and the iteration count, hashed in walking order.
std::uint64_t networkHash(const Network& network);

}  // namespace vendrel::test
