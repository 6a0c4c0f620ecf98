#pragma once
// The move pass's nodes whose heading changed, whose cached sine and cosine
// are refreshed eight at a time (trig.h) rather than one by one as each
// turns. Nothing in the move pass reads them: the refresh may wait until
// the sweep that moved the nodes has ended (finish), and the results are
// the same bits however the nodes are grouped.

#include <cstddef>

#include "engine/node.h"
#include "engine/trig.h"

namespace vendrel {

class TurnedHeadings {
 public:
  TurnedHeadings() = default;
  TurnedHeadings(const TurnedHeadings&) = delete;
  TurnedHeadings& operator=(const TurnedHeadings&) = delete;
  // Whatever is still waiting is refreshed.
  ~TurnedHeadings() { finish(); }

  void add(Node& node) {
    nodes_[count_] = &node;
    angles_[count_] = node.angle;
    if (++count_ == kTrigBatch) refresh();
  }

  // Refreshes the nodes still waiting.
  void finish() {
    if (count_ == 0) return;
    // The unused lanes compute what no one reads.
    for (std::size_t k = count_; k < kTrigBatch; ++k) angles_[k] = 0;
    refresh();
  }

 private:
  void refresh() {
    double sines[kTrigBatch];
    double cosines[kTrigBatch];
    sinCos8(angles_, sines, cosines);
    for (std::size_t k = 0; k < count_; ++k) {
      nodes_[k]->sinAngle = sines[k];
      nodes_[k]->cosAngle = cosines[k];
    }
    count_ = 0;
  }

  Node* nodes_[kTrigBatch] = {};
  double angles_[kTrigBatch] = {};
  std::size_t count_ = 0;
};

}  // namespace vendrel
