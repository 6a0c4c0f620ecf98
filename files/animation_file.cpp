/*
 * Writes animation frames as text, one line per node in cell order; writeFrameIfDue decides from
 * the iteration count whether a frame is written at all.
 */
#include "files/animation_file.h"

#include <cstdio>

#include "engine/geometry.h"

namespace vendrel {

void writeFrameLine(const Node& node, std::ostream& out) {
  char line[48];
  const int length = std::snprintf(line, sizeof line, "%d %d %d\n", static_cast<int>(node.kind),
                                   static_cast<int>(truncToInt32(node.x)), static_cast<int>(truncToInt32(node.y)));
  out.write(line, length);
}

void writeAnimationFrame(const Network& network, std::ostream& out) {
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) writeFrameLine(*node, out);
  }
}

bool writeFrameIfDue(const Network& network, std::ostream& out, std::int32_t interval) {
  // Example: an interval of 10 writes frames at iterations 0, 10, 20; the interval is tested
  // first, so the cast never makes a zero divisor.
  if (interval < 1 || network.iteration % static_cast<std::uint32_t>(interval) != 0) return false;
  writeAnimationFrame(network, out);
  out << "-1\n";
  out.flush();
  return true;
}

}  // namespace vendrel
