#pragma once
// Signed 32-bit signal arithmetic with wrap-around.
//
// Signals add and multiply modulo 2^32. Signed overflow is undefined in C++,
// so the work is done on uint32 and converted back (modular since C++20).

#include <cstdint>

namespace vendrel {

inline std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t wrapMultiply(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace vendrel
