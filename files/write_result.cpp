/*
 * Turns a write result into a one-line message for a user, naming the path and the reason.
 */
#include "files/write_result.h"

#include <cstring>

#include "files/output_target.h"
#include "files/read_result.h"

namespace vendrel {

std::string WriteResult::describe() const {
  if (ok) return path + ": written";
  switch (systemError) {
    // A failure with no recorded error number gets a generic reason.
    case 0:
      return path + ": could not be written";
    case kNotARegularFile:
      return path + ": not a regular file";
    case kReadOnlyFile:
      return path + ": the file is read-only (it has no write permission)";
    default:
      return path + ": " + std::strerror(systemError);
  }
}

}  // namespace vendrel
