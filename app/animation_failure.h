#pragma once
// A frame of the animation file that could not be written: where, when and
// why, as the simulation thread saw it, for the interface to tell the user.

#include <cstdint>
#include <string>

namespace vendrel {

struct AnimationFailure {
  std::string path;             // empty when the stream was handed over without a name
  std::uint32_t iteration = 0;  // the iteration whose frame failed; the run stopped there
  int systemError = 0;          // errno after the failed write, 0 when the stream gave none

  // The whole story for a message box: what failed, the file, the
  // iteration, why if known, what was kept, and that the run was stopped.
  std::string describe() const;
};

}  // namespace vendrel
