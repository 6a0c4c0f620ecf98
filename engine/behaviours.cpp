/*
 * Looks up a node's kind code in the kind table to find the ports its step reads, whether it
 * writes its front, and the step to run. A code outside the table reads no ports, does not compute
 * its front and steps as nothing.
 */
#include "engine/behaviours.h"

#include "engine/kind_table.h"

namespace vendrel {

unsigned portsReadBy(std::int32_t kind) {
  if (kind < 0 || kind >= kKindCount) return 0;
  return kKindTable[static_cast<std::size_t>(kind)].reads;
}

bool computesFront(std::int32_t kind) {
  return kind >= 0 && kind < kKindCount && kKindTable[static_cast<std::size_t>(kind)].front == Front::computed;
}

void Node::step(Network& network, Cell& cell) {
  // A dump may carry any code; one outside the table does nothing.
  if (kind < 0 || kind >= kKindCount) return;
  kKindTable[static_cast<std::size_t>(kind)].step(StepContext{*this, network, cell});
}

void Node::step(Network& network, Cell& cell, PortScanner& scanner, ScannedPorts scanned) {
  if (kind < 0 || kind >= kKindCount) return;
  // Points the shared scanner at this node before its step can scan through it.
  scanner.startNode(*this);
  kKindTable[static_cast<std::size_t>(kind)].step(StepContext{*this, network, cell, &scanner, scanned});
}

}  // namespace vendrel
