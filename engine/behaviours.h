#pragma once
// The logic step of every node kind, one function per kind, grouped by family:
// signal kinds (signal_kinds.cpp), pushing kinds (pushing_kinds.cpp), fusing
// and unfusing kinds (fusing_kinds.cpp), detect and creator
// (copying_kinds.cpp). Node::step picks one by the kind code from the kind
// table (kind_table.h), where each kind has its row.
//
// Port 2 (the back) is the main input, port 0 (the front) the main output and
// the side that faces what a kind acts on; ports 1 and 3 are side inputs or
// extra outputs. A step writes only its own nextSignal (double buffering), so
// the order of steps matters only for what kinds do to other nodes.

#include <cstdint>

#include "engine/cell.h"
#include "engine/input_prescan.h"
#include "engine/network.h"
#include "engine/node.h"
#include "engine/port_scanner.h"
#include "engine/probes.h"

namespace vendrel {

struct StepContext {
  Node& node;
  Network& network;
  Cell& cell;
  // The logic pass's shared scans; null for a step on its own.
  PortScanner* scanner = nullptr;
  // This node's inputs scanned before the steps began, if they were.
  ScannedPorts scanned{0, nullptr};

  std::int32_t in(int port) const {
    const auto p = static_cast<std::size_t>(port & 3);
    if (scanner == nullptr || node.links[p].partner != nullptr) return node.input(port, network, cell);
    // A port linked when the scans ran, and unlinked since, was not scanned.
    if (scanned.has(static_cast<unsigned>(p))) return scanned.value(static_cast<unsigned>(p));
    return scanner->scan(port);
  }
  // The node nearest `point` strictly within `radius`, this node excluded
  // (probe()).
  Node* probe(ProbePoint point, double radius) const {
    return vendrel::probe(network, cell, point, radius, node, scanner);
  }
};

// The ports whose inputs the step of `kind` may read, as bits (1 << port),
// from the kind table: 0 for a code outside it.
unsigned portsReadBy(std::int32_t kind);

// Whether the step of `kind` writes its front at every step, so that a value
// set there beforehand (Node::setOutput) is never shown. The other kinds keep
// it: those that never write their front, and "store" and "toggle", which
// change it only when their inputs say so.
bool computesFront(std::int32_t kind);

using StepFunction = void (*)(const StepContext&);

namespace kinds {

// Signal kinds.
void ins(const StepContext& c);  // nothing: with setnum, a constant source
void store(const StepContext& c);
void wire(const StepContext& c);
void invert(const StepContext& c);  // "not"
void toggle(const StepContext& c);
void delta(const StepContext& c);
void ndelta(const StepContext& c);
void sum(const StepContext& c);  // "or"
void cross(const StepContext& c);
void keypress(const StepContext& c);
void pulse(const StepContext& c);
void majority(const StepContext& c);  // "maj"
void notnot(const StepContext& c);
void equal(const StepContext& c);

// Pushing kinds.
void thrust(const StepContext& c);
void rslide(const StepContext& c);
void lslide(const StepContext& c);
void push(const StepContext& c);

// Fusing and unfusing kinds.
void fuse(const StepContext& c);
void rfuse(const StepContext& c);
void lfuse(const StepContext& c);
void runfuse(const StepContext& c);
void lunfuse(const StepContext& c);

// Detect and creator.
void detect(const StepContext& c);
void creator(const StepContext& c);

}  // namespace kinds
}  // namespace vendrel
