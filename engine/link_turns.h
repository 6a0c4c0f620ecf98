#pragma once
// The force pass's turning of link ends (turnAlongLink, motion.h), with the
// bearings of the partners computed eight at a time (trig.h) rather than one
// by one. A turn changes its node's own spin alone, which nothing else in
// the force pass reads or changes: the turns may wait until eight ends are
// gathered, across cells, or until the sweep ends (finish), as long as each
// node's ends keep their order, which they do (a node's ends are all
// gathered in its own cell, in port order). The bearings are the same bits
// however they are grouped.

#include <cstddef>

#include "engine/geometry.h"
#include "engine/motion.h"
#include "engine/trig.h"

namespace vendrel {

class LinkTurns {
 public:
  LinkTurns() = default;
  LinkTurns(const LinkTurns&) = delete;
  LinkTurns& operator=(const LinkTurns&) = delete;
  ~LinkTurns() { finish(); }

  void add(Node& node, int port) {
    const Node& partner = *node.links[static_cast<std::size_t>(port)].partner;
    ends_[count_] = {&node, port};
    dy_[count_] = partner.y - node.y;
    dx_[count_] = partner.x - node.x;
    if (++count_ == kTrigBatch) turn();
  }

  // Turns the ends still waiting.
  void finish() {
    if (count_ == 0) return;
    // The unused lanes compute what no one reads.
    for (std::size_t k = count_; k < kTrigBatch; ++k) dy_[k] = dx_[k] = 0;
    turn();
  }

 private:
  void turn() {
    double angles[kTrigBatch];
    arcTangent8(dy_, dx_, angles);
    for (std::size_t k = 0; k < count_; ++k) {
      turnAlongLink(*ends_[k].node, ends_[k].port, bearingOfArcTangent(angles[k]));
    }
    count_ = 0;
  }

  LinkEnd ends_[kTrigBatch] = {};
  double dy_[kTrigBatch] = {};
  double dx_[kTrigBatch] = {};
  std::size_t count_ = 0;
};

}  // namespace vendrel
