#pragma once
// Counts and extent of a network, for the tool's reports.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/network.h"

namespace vendrel::cli {

struct NetworkSummary {
  std::size_t nodes = 0;
  std::size_t links = 0;  // each symmetric link counted once
  std::size_t cells = 0;
  std::size_t nonZeroSignals = 0;  // latched port values that are not 0
  std::array<std::size_t, 26> perKind{};  // index 25: codes outside 0..24
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // centres; all 0 when empty
};

NetworkSummary summarize(const Network& network);

// Multi-line report for `vendrel info`.
std::string describeSummary(const NetworkSummary& summary);

}  // namespace vendrel::cli
