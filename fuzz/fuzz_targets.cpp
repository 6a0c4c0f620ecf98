#include "fuzz/fuzz_targets.h"

#include <string>

#include "files/change_file.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "fuzz/network_checks.h"
#include "fuzz/scratch_file.h"

namespace vendrel::fuzz {

namespace {

// Few enough to keep an input quick even when thousands of nodes share a
// cell, enough for links to pull, creators to build and fuses to act.
constexpr int kIterations = 4;

// The network change files are applied to: a lit ring of wires, every kind
// once in a row beside it, linked in pairs, and two nodes on one spot.
constexpr std::string_view kChangeBase = R"(
node r0 wire 0 0 1.5707963267948966 8
node r1 wire 16 0 1.5707963267948966 8
node r2 not 32 0 3.141592653589793 8
node r3 wire 32 -16 4.71238898038469 8
node r4 wire 16 -16 4.71238898038469 8
node r5 delta 0 -16 0 8
connect r0 r1 connect r1 r2 connect r2 r3 connect r3 r4 connect r4 r5 connect r5 r0
setnum r0 1
node k0 store 0 48 0 8      node k1 ins 16 48 0 8     node k2 wire 32 48 0 8
node k3 not 48 48 0 8       node k4 thrust 64 48 0 8  node k5 fuse 80 48 0 8
node k6 rfuse 96 48 0 8     node k7 lfuse 112 48 0 8  node k8 toggle 128 48 0 8
node k9 delta 144 48 0 8    node k10 ndelta 160 48 0 8 node k11 detect 176 48 0 8
node k12 or 192 48 0 8      node k13 runfuse 208 48 0 8 node k14 lunfuse 224 48 0 8
node k15 cross 0 80 0 8     node k16 keypress 16 80 0 8 node k17 pulse 32 80 0 8
node k18 rslide 48 80 0 8   node k19 lslide 64 80 0 8  node k20 creator 80 80 0 8
node k21 maj 96 80 0 8      node k22 notnot 112 80 0 8 node k23 push 128 80 0 8
node k24 equal 144 80 0 8
connect k0 k1 connect k2 k3 connect k4 k5 connect k6 k7 connect k8 k9 connect k10 k11
connect k12 k13 connect k14 k15 connect k16 k17 connect k18 k19 connect k20 k21 connect k22 k23
setnum k11 9 setnum k20 5
node p wire -64 -64 0 8
node q not -64 -64 0.5 8
)";

std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

void buildChangeBase(Network& network) {
  static ScratchFile file(".inp");
  static const std::string& path = file.write(kChangeBase);
  require(readInputFile(path, network).complete(), "the base network of change files reads completely");
}

enum class Numbers { FiniteOnly, Any };

// Reads `text` as a file into `network`, checks what was said and built, runs
// it and saves and reloads it.
int readAndRun(ScratchFile& file, std::string_view text, ReadResult (*read)(const std::string&, Network&),
               Network& network, Numbers numbers) {
  requireSoundResult(read(file.write(text), network), text);
  if (numbers == Numbers::FiniteOnly) require(allFinite(network), "only finite numbers are read");
  requireScriptRoundTrip(network);
  runAndCheck(network, kIterations);
  requireDumpRoundTrip(network);
  requireScriptRoundTrip(network);
  return 0;
}

}  // namespace

int inputFileTarget(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file(".inp");
  Network network;
  // A script can only give finite numbers, and the engine keeps them so.
  return readAndRun(file, bytes(data, size), readInputFile, network, Numbers::FiniteOnly);
}

int dumpFileTarget(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file(".dmp");
  Network network;
  return readAndRun(file, bytes(data, size), readDumpFile, network, Numbers::Any);
}

int changeFileTarget(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file(".rpl");
  Network network;
  buildChangeBase(network);
  return readAndRun(file, bytes(data, size), applyChangeFile, network, Numbers::FiniteOnly);
}

Target targetNamed(std::string_view name) {
  if (name == "input_file") return inputFileTarget;
  if (name == "dump_file") return dumpFileTarget;
  if (name == "change_file") return changeFileTarget;
  return nullptr;
}

}  // namespace vendrel::fuzz
