#include "engine/cell.h"
#include "engine/node.h"

namespace vendrel {

std::int32_t Node::input(int port, const Network& /*network*/, const Cell& cell) const {
  const Link& link = links[static_cast<std::size_t>(port & 3)];
  // A linked port reads its partner wherever the partner has drifted to.
  if (link.partner != nullptr) return link.partner->signal[static_cast<std::size_t>(link.partnerPort & 3)];
  const PortVector p = portPoint(port);
  return cell.portSignalNear(p.x, p.y, size * 0.5, this);
}

}  // namespace vendrel
