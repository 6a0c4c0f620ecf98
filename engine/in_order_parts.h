#pragma once
// The parts of a job that any thread may compute, in any order, but whose
// results must be used strictly in order: as soon as a part and every part
// before it are computed, the thread that finds them so finishes them, one
// thread at a time, while the others go on computing.

#include <atomic>
#include <cstddef>
#include <memory>

namespace vendrel {

class InOrderParts {
 public:
  // Starts a job of `parts` parts, none of them computed.
  void start(std::size_t parts) {
    if (capacity_ < parts) {
      capacity_ = parts + parts / 8;
      computed_ = std::make_unique<std::atomic<bool>[]>(capacity_);
    }
    for (std::size_t part = 0; part < parts; ++part) computed_[part].store(false, std::memory_order_relaxed);
    parts_ = parts;
    next_ = 0;
  }

  // Notes `part` computed (what it computed must be in place), then calls
  // finish(p) for the computed parts p next in order, unless another thread
  // is at it. Every part is finished once, in order, on one thread at a
  // time; by the time the computed() of every part has returned, all are.
  template <typename Finish>
  void computed(std::size_t part, Finish finish) {
    computed_[part].store(true);
    while (!finishing_.exchange(true)) {
      std::size_t next = next_;
      for (; next < parts_ && computed_[next].load(); ++next) finish(next);
      next_ = next;
      finishing_.store(false);
      // A part computed while this thread was stopping would otherwise wait
      // for a thread that has already left. The loads and stores of both
      // flags are sequentially consistent, so either that thread sees this
      // one stop or this one sees the part computed.
      if (next == parts_ || !computed_[next].load()) return;
    }
  }

 private:
  std::unique_ptr<std::atomic<bool>[]> computed_;
  std::size_t capacity_ = 0;
  std::size_t parts_ = 0;
  // The next part to finish: read and written only by the finishing thread.
  std::size_t next_ = 0;
  std::atomic<bool> finishing_{false};
};

}  // namespace vendrel
