// Kinds that only compute signals: they read their inputs and write their own
// nextSignal. A port a kind does not write keeps its value, which is all the
// memory "store" and "toggle" have.

#include "engine/behaviours.h"
#include "engine/wrapping.h"

namespace vendrel::kinds {

namespace {
std::int32_t truth(bool b) { return b ? 1 : 0; }

void writeMainAndSides(Node& n, std::int32_t v) {
  n.nextSignal[0] = v;
  n.nextSignal[1] = v;
  n.nextSignal[3] = v;
}
}  // namespace

void ins(const StepContext& /*c*/) {}

void store(const StepContext& c) {
  std::int32_t& held = c.node.nextSignal[0];
  const std::int32_t load = c.in(2);
  // A load into an empty store wins over a reset arriving at the same time.
  if (held == 0 && load != 0) {
    held = load;
  } else if (c.in(1) != 0 || c.in(3) != 0) {
    held = 0;
  }
}

void wire(const StepContext& c) { c.node.nextSignal[0] = c.in(2); }

void invert(const StepContext& c) { c.node.nextSignal[0] = truth(c.in(2) == 0); }

void toggle(const StepContext& c) {
  const bool set = c.in(1) != 0;
  const bool reset = c.in(3) != 0;
  if (set == reset) return;  // both or neither: keep the state
  const std::int32_t state = truth(set);
  c.node.nextSignal[0] = state;
  c.node.nextSignal[2] = state;
}

void delta(const StepContext& c) { writeMainAndSides(c.node, c.in(2)); }

void ndelta(const StepContext& c) { writeMainAndSides(c.node, truth(c.in(2) == 0)); }

void sum(const StepContext& c) { c.node.nextSignal[0] = wrapAdd(c.in(1), c.in(3)); }

void cross(const StepContext& c) {
  c.node.nextSignal[0] = c.in(2);
  c.node.nextSignal[1] = c.in(3);
}

// Its input is ignored (reading it has no effect); only a key sets its output,
// and nothing in the engine does.
void keypress(const StepContext& c) { c.node.nextSignal[0] = 0; }

void pulse(const StepContext& c) {
  Node& n = c.node;
  const std::int32_t v = c.in(2);
  if (v == 0) {
    n.lastInput = 0;
    n.nextSignal[0] = 0;
  } else if (v == n.lastInput) {
    n.nextSignal[0] = 0;
  } else {
    n.nextSignal[0] = v;
    n.lastInput = v;
  }
}

void majority(const StepContext& c) {
  const std::int32_t a = c.in(1);
  const std::int32_t b = c.in(2);
  const std::int32_t d = c.in(3);
  c.node.nextSignal[0] = wrapAdd(wrapMultiply(a, b), wrapMultiply(d, wrapAdd(a, b)));
}

void notnot(const StepContext& c) { c.node.nextSignal[0] = truth(c.in(2) != 0); }

void equal(const StepContext& c) {
  const std::int32_t a = c.in(1);
  const std::int32_t b = c.in(2);
  const std::int32_t d = c.in(3);
  c.node.nextSignal[0] = truth((a == d && a != 0) || (a == b && a != 0) || (b == d && b != 0));
}

}  // namespace vendrel::kinds
