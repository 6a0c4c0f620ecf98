#pragma once
// A small pseudo-random generator whose sequence is fixed by its seed alone,
// on every platform and standard library (splitmix64). Used wherever a
// "random" network or input must come out the same everywhere.

#include <cstdint>

namespace vendrel {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

  // A whole number in [0, range), range >= 1 (the high half of a 128-bit
  // product: no division, and the same on every platform).
  std::uint64_t below(std::uint64_t range) {
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(next()) * range) >> 64);
  }

  // A whole number in [low, high].
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low) + 1));
  }

  // True with probability percent / 100.
  bool percent(std::uint64_t percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

}  // namespace vendrel
