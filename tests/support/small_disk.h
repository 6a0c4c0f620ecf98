#pragma once
// Runs a piece of a test with a small file system mounted on a folder, so
// that writes there fail the way a full disk makes them fail. The mount is
// made in a child process with a mount namespace of its own, and goes with
// the child whatever happens.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vendrel::test {

// Mounts a file system of `bytes` on `folder` (made if missing) in a child,
// runs `work` there and returns the text it returns. Empty when the child
// could not mount one (that needs root, or a system that lets tests make
// namespaces); `why` then says why. `work` must not use gtest assertions.
std::optional<std::string> runWithSmallDisk(const std::string& folder, std::size_t bytes,
                                            const std::function<std::string()>& work, std::string& why);

}  // namespace vendrel::test
