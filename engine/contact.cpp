#include <cmath>

#include "engine/cell.h"
#include "engine/contact_block.h"
#include "engine/finite.h"
#include "engine/force_sweep.h"
#include "engine/motion.h"
#include "engine/node.h"
#include "engine/pass_context.h"

namespace vendrel {

// The push on b (a gets its opposite) where the formula cannot give one:
// centres that coincide (no line of centres, and a division by zero) or an
// overlap so large that the impulse overflows. Coinciding centres are pushed
// apart along the x axis, b toward +x: the limit of the formula as b
// approaches a from that side. The magnitude is 0.1 * overlap^2, as in the
// formula, capped at the largest finite value.
Impulse unrepresentablePush(double dx, double dy, double r) {
  const double d = std::hypot(dx, dy);  // exact where dx*dx + dy*dy underflows
  double magnitude = kContactStiffness * (r - d) * (r - d);
  if (!std::isfinite(magnitude)) magnitude = kLargestFinite;
  if (d == 0) return {magnitude, 0};
  return {magnitude * (dx / d), magnitude * (dy / d)};
}

void contact(Node& a, Node& b) {
  Impulse push;
  if (contactPush(a, b, push)) applyPush(a, b, push);
}

void Cell::applyContacts(ContactBlock& block) {
  ImpulsesAtOnce atOnce;
  LinkTurns turns;
  sweepForces(*this, block, PassContext{}, atOnce, turns);
  turns.finish();
}

}  // namespace vendrel
