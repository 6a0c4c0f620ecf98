/*
 * Formats a read result as one line, with a line number only for a partial read and the system's
 * message for a failed open.
 */
#include "files/read_result.h"

#include <cstring>

namespace vendrel {

std::string ReadResult::describe() const {
  switch (status) {
    case Status::Complete:
      return path + ": read completely";
    case Status::OpenFailed:
      if (systemError == kNotARegularFile) return path + ": not a regular file";
      return path + ": " + (systemError != 0 ? std::strerror(systemError) : "cannot be opened");
    case Status::Partial:
      return path + ":" + std::to_string(line) + ": " + problem;
  }
  return path;
}

}  // namespace vendrel
