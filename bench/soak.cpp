// soak: runs one network for a long time and reports, at even intervals,
// the memory the process holds and the size of the network, and checks after
// every iteration that every position, velocity and heading is still a
// finite number and every link is still returned by its partner.
//
//   soak [FILE] [-n ITERATIONS] [--samples K]
//
// FILE defaults to the drifter example, ITERATIONS to 1000000, K to 20.
// Exits 1 if the network ever stopped being finite or sound.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/network.h"
#include "files/network_loader.h"
#include "fuzz/network_checks.h"

namespace {

struct Options {
  std::string path = std::string(VENDREL_EXAMPLES) + "/drifter.inp";
  unsigned long long iterations = 1000000;
  unsigned long long samples = 20;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "-n" || arg == "--samples") && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(argv[++i], &end, 10);
      if (*end != '\0' || value == 0) return false;
      (arg == "-n" ? options.iterations : options.samples) = value;
    } else if (!arg.empty() && arg[0] != '-') {
      options.path = arg;
    } else {
      return false;
    }
  }
  return true;
}

// Resident memory of this process, in kilobytes.
long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: soak [FILE] [-n ITERATIONS] [--samples K]\n");
    return 2;
  }
  vendrel::Network network;
  const vendrel::ReadResult read = vendrel::loadNetworkFile(options.path, network);
  if (!read.complete()) {
    std::fprintf(stderr, "soak: %s\n", read.describe().c_str());
    return 1;
  }
  std::printf("%s: %llu iterations\n%12s %10s %8s %8s %10s\n", options.path.c_str(), options.iterations,
              "iteration", "RSS kB", "nodes", "cells", "seconds");
  const auto start = std::chrono::steady_clock::now();
  const unsigned long long every = std::max(1ULL, options.iterations / options.samples);
  unsigned long long badAt = 0;
  bool bad = false;
  for (unsigned long long i = 0; i <= options.iterations; ++i) {
    if (i % every == 0 || i == options.iterations) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("%12llu %10ld %8zu %8zu %10.1f\n", i, residentKilobytes(), network.nodeCount(),
                  network.cells().size(), seconds);
      std::fflush(stdout);
    }
    if (i == options.iterations) break;
    network.iterate();
    if (!bad && (!vendrel::fuzz::allFinite(network) || vendrel::fuzz::linkFault(network) != nullptr)) {
      bad = true;
      badAt = i + 1;
    }
  }
  if (bad) {
    std::printf("NOT SOUND: a value stopped being finite or a link one-sided after iteration %llu\n", badAt);
    return 1;
  }
  std::printf("every position, velocity, heading and spin stayed finite; every link stayed returned\n");
  return 0;
}
