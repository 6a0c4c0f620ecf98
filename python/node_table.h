#pragma once
// The nodes of a network as the rows of a table, in walking order (the
// order of a dump's records): what Network.nodes() hands to Python as a
// NumPy structured array. Each field of NodeRow is one field of the array,
// described beside it in nodeFields().

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/network.h"

namespace vendrel::python {

struct NodeRow {
  std::int32_t kind;
  char32_t keyword[8];  // as NumPy keeps a str of up to 8 characters: UCS-4, padded with zeros
  std::int32_t id;      // 1, 2, 3, ... in walking order, as a dump numbers its records
  double x;
  double y;
  double angle;
  double vx;
  double vy;
  double spin;
  double size;
  std::int32_t signal[4];
  std::int32_t lastInput;    // what a "pulse" last saw
  std::int32_t link[4];      // the partner's row, -1 for none
  std::int8_t linkPort[4];   // the partner's port, -1 for none
};

struct NodeField {
  const char* name;
  const char* format;  // as numpy.dtype reads it
  std::size_t offset;
  const char* meaning;
};

// Every field of NodeRow, in order.
const std::vector<NodeField>& nodeFields();

// The most rows a table holds: rows are numbered with 32 bits.
inline constexpr std::size_t kMostNodeRows = 2147483647;

// Fills one row per node of `network` into `rows`, which has room for
// `count` (its nodeCount(), at most kMostNodeRows). False, with the rows
// filled in part, when the network walks another number of nodes.
bool fillNodeRows(const Network& network, NodeRow* rows, std::size_t count);

}  // namespace vendrel::python
