#pragma once
// The unlinked inputs of one node scanned ahead of its logic step: the
// values of the ports whose bits are set in `ports`, in port order, packed
// (most nodes scan one or two ports). No ports, no values: the step scans
// for itself.

#include <bit>
#include <cstdint>

namespace vendrel {

struct ScannedPorts {
  std::uint8_t ports = 0;
  const std::int32_t* values = nullptr;

  bool has(unsigned port) const { return (ports >> port & 1U) != 0; }
  // The value of `port`, which must be one of `ports`.
  std::int32_t value(unsigned port) const {
    return values[std::popcount(static_cast<unsigned>(ports) & ((1U << port) - 1))];
  }
};

}  // namespace vendrel
