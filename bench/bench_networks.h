#pragma once
// Generated networks for the benchmarks, made once per run and kept, and the
// measurements that several benchmarks share.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/network.h"
#include "files/network_generator.h"

namespace vendrel::bench {

// Node counts measured for every family.
inline constexpr std::int64_t kSizes[] = {10000, 100000, 1000000};
// The seed of every benchmark network.
inline constexpr std::uint64_t kSeed = 7;
// Iterations run on a freshly read network before it is measured.
inline constexpr int kWarmUp = 10;

// The script of a generated network, written once into the run's scratch
// directory; returns its path.
const std::string& scriptFile(NetworkFamily family, std::int64_t nodes);

struct LoadedNetwork {
  std::unique_ptr<Network> network;
  // What the heap gained while the network was read and while it ran:
  // other networks may be read in between, so the heap's count since it
  // was read would take theirs in too.
  std::ptrdiff_t heapBytes = 0;

  // Adds what the heap has gained since `heapBefore` (taken with
  // heapInUse() before this network's runs) to its count.
  void addHeapGrowth(std::size_t heapBefore);
};

// The memory the network takes now, over its nodes: its heap bytes and
// the blocks of its stores, which lie outside the heap.
double bytesPerNode(const LoadedNetwork& loaded);

// A freshly read network, run `warmUp` iterations so that it is moving
// (in the first iteration nothing moves).
LoadedNetwork loadScript(NetworkFamily family, std::int64_t nodes, int warmUp);

// The network of a family and size shared by the benchmarks of one run,
// read and warmed up on first use.
LoadedNetwork& sharedNetwork(NetworkFamily family, std::int64_t nodes);

// Heap bytes in use (malloc's count, over all its arenas).
std::size_t heapInUse();

// Nanoseconds per record of one streaming pass that reads and writes every
// byte of `records` records of a node's size, in array order: the least
// that touching every node once can cost (median of 5 passes).
double floorNanosPerRecord(std::int64_t records);

// A scratch directory for the run's files, removed at exit.
const std::string& scratchDirectory();

}  // namespace vendrel::bench
