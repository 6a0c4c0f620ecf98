#pragma once
// The unlinked inputs of one node scanned ahead of its logic step:
// value[p] holds where bit p of `ports` is set. No ports, no values: the
// step scans for itself.

#include <cstdint>

namespace vendrel {

struct ScannedPorts {
  std::uint8_t ports = 0;
  const std::int32_t* value = nullptr;
};

}  // namespace vendrel
