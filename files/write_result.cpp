#include "files/write_result.h"

#include <cstring>

namespace vendrel {

std::string WriteResult::describe() const {
  if (ok) return path + ": written";
  return path + ": " + (systemError != 0 ? std::strerror(systemError) : "could not be written");
}

}  // namespace vendrel
