#include "app/animation_failure.h"

#include <cstring>

namespace vendrel {

std::string AnimationFailure::describe() const {
  const std::string file = path.empty() ? std::string("the animation file") : "the animation file " + path;
  const std::string at = std::to_string(iteration);
  std::string text = "Could not write the frame of iteration " + at + " to " + file;
  text += systemError != 0 ? ": " + std::string(std::strerror(systemError)) + "." : ".";
  // A stream does not say how much of the failed frame reached the file;
  // every earlier frame was flushed whole.
  text += "\nThe file is closed; the frames before iteration " + at +
          " are complete, the last one may be cut short.\nThe run was stopped at iteration " + at +
          "; start a new animation once the cause is fixed.";
  return text;
}

}  // namespace vendrel
