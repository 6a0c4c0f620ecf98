#include "engine/behaviours.h"

#include <array>

#include "engine/node_kind.h"

namespace vendrel {

namespace {
void nothing(const StepContext&) {}

constexpr std::array<StepFunction, kKindCount> makeStepTable() {
  std::array<StepFunction, kKindCount> t{};
  t[kStore] = kinds::store;
  t[kIns] = nothing;
  t[kWire] = kinds::wire;
  t[kNot] = kinds::invert;
  t[kThrust] = kinds::thrust;
  t[kFuse] = kinds::fuse;
  t[kRFuse] = kinds::rfuse;
  t[kLFuse] = kinds::lfuse;
  t[kToggle] = kinds::toggle;
  t[kDelta] = kinds::delta;
  t[kNDelta] = kinds::ndelta;
  t[kDetect] = kinds::detect;
  t[kOr] = kinds::sum;
  t[kRUnfuse] = kinds::runfuse;
  t[kLUnfuse] = kinds::lunfuse;
  t[kCross] = kinds::cross;
  t[kKeypress] = kinds::keypress;
  t[kPulse] = kinds::pulse;
  t[kRSlide] = kinds::rslide;
  t[kLSlide] = kinds::lslide;
  t[kCreator] = kinds::creator;
  t[kMaj] = kinds::majority;
  t[kNotNot] = kinds::notnot;
  t[kPush] = kinds::push;
  t[kEqual] = kinds::equal;
  return t;
}

constexpr std::array<StepFunction, kKindCount> kSteps = makeStepTable();

constexpr unsigned kBack = 1U << 2;
constexpr unsigned kSides = 1U << 1 | 1U << 3;

constexpr std::array<std::uint8_t, kKindCount> makeReadTable() {
  std::array<std::uint8_t, kKindCount> t{};  // ins, detect, keypress: none
  for (const std::int32_t kind : {kWire, kNot, kThrust, kFuse, kRFuse, kLFuse, kDelta, kNDelta, kRUnfuse,
                                  kLUnfuse, kPulse, kRSlide, kLSlide, kCreator, kNotNot, kPush}) {
    t[static_cast<std::size_t>(kind)] = kBack;
  }
  for (const std::int32_t kind : {kStore, kMaj, kEqual}) t[static_cast<std::size_t>(kind)] = kBack | kSides;
  t[kToggle] = kSides;
  t[kOr] = kSides;
  t[kCross] = kBack | 1U << 3;
  return t;
}

constexpr std::array<std::uint8_t, kKindCount> kReads = makeReadTable();

constexpr std::array<bool, kKindCount> makeFrontTable() {
  std::array<bool, kKindCount> t{};
  for (const std::int32_t kind : {kWire, kNot, kDelta, kNDelta, kOr, kCross, kKeypress, kPulse, kMaj, kNotNot,
                                  kEqual}) {
    t[static_cast<std::size_t>(kind)] = true;
  }
  return t;
}

constexpr std::array<bool, kKindCount> kComputesFront = makeFrontTable();
}  // namespace

unsigned portsReadBy(std::int32_t kind) {
  if (kind < 0 || kind >= kKindCount) return 0;
  return kReads[static_cast<std::size_t>(kind)];
}

bool computesFront(std::int32_t kind) {
  return kind >= 0 && kind < kKindCount && kComputesFront[static_cast<std::size_t>(kind)];
}

void Node::step(Network& network, Cell& cell) {
  // A dump may carry any code; one outside the table does nothing.
  if (kind < 0 || kind >= kKindCount) return;
  kSteps[static_cast<std::size_t>(kind)](StepContext{*this, network, cell});
}

void Node::step(Network& network, Cell& cell, PortScanner& scanner, ScannedPorts scanned) {
  if (kind < 0 || kind >= kKindCount) return;
  scanner.startNode(*this);
  kSteps[static_cast<std::size_t>(kind)](StepContext{*this, network, cell, &scanner, scanned});
}

}  // namespace vendrel
