#pragma once
// What a writer tells its caller: whether the file was written completely,
// and if not, the system's reason.

#include <string>

namespace vendrel {

struct WriteResult {
  bool ok = true;
  std::string path;
  int systemError = 0;  // errno when !ok, or kNotARegularFile or kReadOnlyFile

  // "path: reason", for a user.
  std::string describe() const;
};

}  // namespace vendrel
