#include "files/network_generator.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "files/script_text.h"
#include "files/split_mix64.h"

namespace vendrel {

namespace {

constexpr double kSize = 8.0;

// Positions are kept in quarter units, so that every coordinate has a short,
// exact decimal form.
struct PlannedNode {
  std::int32_t kind = kIns;
  std::int64_t xQuarters = 0;
  std::int64_t yQuarters = 0;
  double angle = 0;
};

// A network before it is written: nodes, then the pairs to connect (first
// name's facing port to the second's), then constant outputs.
struct Plan {
  std::vector<PlannedNode> nodes;
  std::vector<std::pair<std::size_t, std::size_t>> links;
  std::vector<std::pair<std::size_t, std::int32_t>> outputs;

  std::size_t add(const PlannedNode& node) {
    nodes.push_back(node);
    return nodes.size() - 1;
  }
};

// A kind drawn from a table of (kind, weight) rows whose weights add up to 100.
struct Weighted {
  std::int32_t kind;
  std::uint64_t weight;
};

template <std::size_t N>
std::int32_t drawKind(SplitMix64& rng, const Weighted (&table)[N]) {
  std::uint64_t roll = rng.below(100);
  for (const Weighted& row : table) {
    if (roll < row.weight) return row.kind;
    roll -= row.weight;
  }
  return table[N - 1].kind;
}

// A heading in [0, 2*pi) in whole milliradians: its decimal form is exact.
double randomHeading(SplitMix64& rng) { return static_cast<double>(rng.below(6283)) / 1000.0; }

std::uint64_t squareRoot(std::uint64_t n) {
  std::uint64_t r = 0;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// ---- lattice ----------------------------------------------------------------

constexpr std::int64_t kLatticeSpacingQuarters = 16 * 4;

constexpr Weighted kLatticeInterior[] = {
    {kWire, 46}, {kNot, 12}, {kDelta, 8}, {kCross, 6}, {kMaj, 8}, {kEqual, 6}, {kToggle, 6}, {kNotNot, 8},
};

// Two rows of `length` nodes, linked into one loop: the upper row runs
// toward +x, the lower one back toward -x. Each row starts with an "or",
// which takes the loop's signal in at its port 1 from the "delta" ending the
// other row (the two face each other across the rows).
void addLatticeLoop(Plan& plan, std::uint64_t row, std::uint64_t length, SplitMix64& rng) {
  const double headings[2] = {kHalfPi, 3 * kHalfPi};
  std::vector<std::size_t> upper;
  std::vector<std::size_t> lower;
  for (std::size_t r = 0; r < 2; ++r) {
    std::vector<std::size_t>& ids = r == 0 ? upper : lower;
    for (std::uint64_t step = 0; step < length; ++step) {
      const std::uint64_t column = r == 0 ? step : length - 1 - step;
      const std::int32_t kind = step == 0 ? kOr : step == length - 1 ? kDelta : drawKind(rng, kLatticeInterior);
      ids.push_back(plan.add({kind, static_cast<std::int64_t>(column) * kLatticeSpacingQuarters,
                              -static_cast<std::int64_t>(row + r) * kLatticeSpacingQuarters, headings[r]}));
    }
  }
  for (const std::vector<std::size_t>* ids : {&upper, &lower}) {
    for (std::size_t i = 0; i + 1 < ids->size(); ++i) plan.links.emplace_back((*ids)[i], (*ids)[i + 1]);
  }
  plan.links.emplace_back(upper.back(), lower.front());
  plan.links.emplace_back(lower.back(), upper.front());
}

void planLattice(Plan& plan, std::uint64_t count, SplitMix64& rng) {
  const std::uint64_t rowLength = std::max<std::uint64_t>(2, squareRoot(count));
  std::uint64_t left = count;
  std::uint64_t row = 0;
  while (left >= 4) {
    const std::uint64_t length = std::min(rowLength, left / 2);
    addLatticeLoop(plan, row, length, rng);
    row += 2;
    left -= 2 * length;
  }
  // Too few for a loop: lone sources on a row of their own.
  for (std::uint64_t i = 0; i < left; ++i) {
    plan.add({kNot, static_cast<std::int64_t>(i) * kLatticeSpacingQuarters,
              -static_cast<std::int64_t>(row) * kLatticeSpacingQuarters, kHalfPi});
  }
}

// ---- crowd and mixed: jittered square grids of sites ---------------------------

// Sites on a square grid, taken row by row; a unit of two nodes takes a site
// and the free one to its right or below it.
class SiteGrid {
 public:
  SiteGrid(std::uint64_t count, std::int64_t spacingQuarters, std::int64_t jitterQuarters)
      : width_(std::max<std::uint64_t>(1, squareRoot(count))),
        height_(count / width_ + 2),
        spacing_(spacingQuarters),
        jitter_(jitterQuarters),
        taken_(width_ * height_, false) {}

  std::uint64_t size() const { return width_ * height_; }
  bool taken(std::uint64_t site) const { return taken_[site]; }

  // The step (1: to the right, width: down) along which the next `reach`
  // sites after `site` are free, if any (chosen at random where both are).
  std::optional<std::uint64_t> freeStep(std::uint64_t site, std::uint64_t reach, SplitMix64& rng) const {
    std::uint64_t options[2];
    std::size_t n = 0;
    for (const std::uint64_t step : {std::uint64_t{1}, width_}) {
      if (freeAlong(site, step, reach)) options[n++] = step;
    }
    if (n == 0) return std::nullopt;
    return options[rng.below(n)];
  }

  // Leaves a site empty.
  void reserve(std::uint64_t site) { taken_[site] = true; }

  // Takes the site and places a node of `kind` there, a little off the grid.
  PlannedNode take(std::uint64_t site, std::int32_t kind, double angle, SplitMix64& rng) {
    taken_[site] = true;
    const auto column = static_cast<std::int64_t>(site % width_);
    const auto row = static_cast<std::int64_t>(site / width_);
    const std::int64_t dx = rng.between(-jitter_, jitter_);
    const std::int64_t dy = rng.between(-jitter_, jitter_);
    return {kind, column * spacing_ + dx, -row * spacing_ + dy, angle};
  }

  // Heading of the way from site `from` to its neighbour `to`.
  double headingBetween(std::uint64_t from, std::uint64_t to) const {
    if (to == from + 1) return kHalfPi;       // +x
    if (to + 1 == from) return 3 * kHalfPi;   // -x
    if (to == from + width_) return kPi;      // rows run toward -y
    return 0.0;                               // +y
  }

 private:
  bool freeAlong(std::uint64_t site, std::uint64_t step, std::uint64_t reach) const {
    for (std::uint64_t k = 1; k <= reach; ++k) {
      const std::uint64_t next = site + k * step;
      if (next >= size() || taken_[next]) return false;
      if (step == 1 && next / width_ != site / width_) return false;  // off the end of the row
    }
    return true;
  }

  std::uint64_t width_;
  std::uint64_t height_;
  std::int64_t spacing_;
  std::int64_t jitter_;
  std::vector<bool> taken_;
};

// A heading a little off `base` (up to 0.15 either way), within [0, 2*pi).
double nearHeading(double base, SplitMix64& rng) {
  double angle = base + static_cast<double>(rng.between(-15, 15)) / 100.0;
  if (angle < 0) angle += kTwoPi;
  return angle;
}

// A source linked into the back of an actor: the actor on `site`, facing
// away from the source on `other`, the source behind it facing the same way,
// its port 0 linked to the actor's port 2. Returns the source's index.
std::size_t addDrivenPair(Plan& plan, SiteGrid& grid, std::uint64_t site, std::uint64_t other,
                          std::int32_t source, std::int32_t actor, SplitMix64& rng) {
  const double heading = nearHeading(grid.headingBetween(other, site), rng);
  const std::size_t a = plan.add(grid.take(site, actor, heading, rng));
  const std::size_t s = plan.add(grid.take(other, source, heading, rng));
  plan.links.emplace_back(s, a);
  return s;
}

// As addDrivenPair, with the actor on either site, so that actors face every
// way.
void addDrivenPairEitherWay(Plan& plan, SiteGrid& grid, std::uint64_t site, std::uint64_t other,
                            std::int32_t source, std::int32_t actor, SplitMix64& rng) {
  if (rng.percent(50)) std::swap(site, other);
  addDrivenPair(plan, grid, site, other, source, actor, rng);
}

void addLinkedPair(Plan& plan, SiteGrid& grid, std::uint64_t site, std::uint64_t other, std::int32_t kindA,
                   std::int32_t kindB, SplitMix64& rng) {
  const double headingA = randomHeading(rng);
  const std::size_t a = plan.add(grid.take(site, kindA, headingA, rng));
  const double headingB = randomHeading(rng);
  const std::size_t b = plan.add(grid.take(other, kindB, headingB, rng));
  plan.links.emplace_back(a, b);
}

// Walks the grid's sites in order until `count` nodes are placed; `unit`
// places one unit at a free site and returns how many nodes it placed. It
// is told how many nodes may still be placed.
template <typename PlaceUnit>
void fillSites(SiteGrid& grid, std::uint64_t count, PlaceUnit unit) {
  std::uint64_t placed = 0;
  for (std::uint64_t site = 0; site < grid.size() && placed < count; ++site) {
    if (!grid.taken(site)) placed += unit(site, count - placed);
  }
}

constexpr std::int32_t kKicks[] = {kPush, kRSlide, kLSlide};

void planCrowd(Plan& plan, std::uint64_t count, SplitMix64& rng) {
  SiteGrid grid(count, 14 * 4, 6);
  fillSites(grid, count, [&](std::uint64_t site, std::uint64_t room) -> std::uint64_t {
    const std::optional<std::uint64_t> step = room >= 2 ? grid.freeStep(site, 1, rng) : std::nullopt;
    const std::uint64_t roll = rng.below(100);
    if (step && roll < 20) {
      addDrivenPairEitherWay(plan, grid, site, site + *step, kNot, kThrust, rng);
      return 2;
    }
    if (step && roll < 35) {
      const std::int32_t kick = kKicks[rng.below(3)];
      addDrivenPairEitherWay(plan, grid, site, site + *step, kNot, kick, rng);
      return 2;
    }
    if (step && roll < 60) {
      addLinkedPair(plan, grid, site, site + *step, kIns, kIns, rng);
      return 2;
    }
    const double heading = randomHeading(rng);
    plan.add(grid.take(site, kIns, heading, rng));
    return 1;
  });
}

constexpr std::int32_t kFedActors[] = {kCreator, kFuse,   kRFuse,  kLFuse,  kRUnfuse,
                                       kLUnfuse, kPush,   kRSlide, kLSlide, kThrust};

// A code a creator accepts: 1 to 100.
std::int32_t randomCode(SplitMix64& rng) { return static_cast<std::int32_t>(rng.between(1, 100)); }

// A creator fed a constant code by a linked "ins", with an empty site in
// front of it, where it makes its node.
void addFedCreator(Plan& plan, SiteGrid& grid, std::uint64_t site, std::uint64_t step, SplitMix64& rng) {
  std::uint64_t source = site;
  std::uint64_t empty = site + 2 * step;
  if (rng.percent(50)) std::swap(source, empty);
  grid.reserve(empty);
  const std::size_t s = addDrivenPair(plan, grid, site + step, source, kIns, kCreator, rng);
  plan.outputs.emplace_back(s, randomCode(rng));
}

void planMixed(Plan& plan, std::uint64_t count, SplitMix64& rng) {
  SiteGrid grid(count, 18 * 4, 12);
  fillSites(grid, count, [&](std::uint64_t site, std::uint64_t room) -> std::uint64_t {
    const std::optional<std::uint64_t> step = room >= 2 ? grid.freeStep(site, 1, rng) : std::nullopt;
    const std::uint64_t roll = rng.below(100);
    if (step && roll < 14) {
      const std::int32_t actor = kFedActors[rng.below(std::size(kFedActors))];
      if (actor != kCreator) {
        addDrivenPairEitherWay(plan, grid, site, site + *step, kNot, actor, rng);
        return 2;
      }
      if (const auto line = grid.freeStep(site, 2, rng)) {
        addFedCreator(plan, grid, site, *line, rng);
        return 2;
      }
    }
    if (step && roll < 20) {
      // One draw per statement: the order of evaluation of arguments is unspecified.
      const auto first = static_cast<std::int32_t>(rng.below(kKindCount));
      const auto second = static_cast<std::int32_t>(rng.below(kKindCount));
      addLinkedPair(plan, grid, site, site + *step, first, second, rng);
      return 2;
    }
    const auto kind = static_cast<std::int32_t>(rng.below(kKindCount));
    const double heading = randomHeading(rng);
    const std::size_t n = plan.add(grid.take(site, kind, heading, rng));
    if (kind == kIns && rng.percent(50)) plan.outputs.emplace_back(n, randomCode(rng));
    return 1;
  });
}

// ---- writing --------------------------------------------------------------------

// "n" and the index in base 36, at `buf` (room for 16 characters).
std::string_view nameOf(std::size_t index, char* buf) {
  char digits[15];
  std::size_t n = 0;
  do {
    digits[n++] = "0123456789abcdefghijklmnopqrstuvwxyz"[index % 36];
    index /= 36;
  } while (index != 0);
  std::size_t length = 0;
  buf[length++] = 'n';
  while (n > 0) buf[length++] = digits[--n];
  return {buf, length};
}

void writePlan(const Plan& plan, std::ostream& out) {
  ScriptText text(out);
  char name[16];
  char other[16];
  for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
    const PlannedNode& n = plan.nodes[i];
    text.node(nameOf(i, name), keywordOfKind(n.kind), static_cast<double>(n.xQuarters) / 4,
              static_cast<double>(n.yQuarters) / 4, n.angle, 8);
  }
  for (const auto& [a, b] : plan.links) text.connect(nameOf(a, name), nameOf(b, other));
  for (const auto& [node, value] : plan.outputs) text.setnum(nameOf(node, name), value);
  text.finish();
}

// Different families with the same seed draw different sequences.
std::uint64_t familySalt(NetworkFamily family) {
  switch (family) {
    case NetworkFamily::Lattice:
      return 0x6c61747469636500ull;
    case NetworkFamily::Crowd:
      return 0x63726f7764000000ull;
    case NetworkFamily::Mixed:
      break;
  }
  return 0x6d69786564000000ull;
}

}  // namespace

std::optional<NetworkFamily> networkFamilyNamed(std::string_view name) {
  for (const NetworkFamily family : kNetworkFamilies) {
    if (nameOf(family) == name) return family;
  }
  return std::nullopt;
}

std::string_view nameOf(NetworkFamily family) {
  switch (family) {
    case NetworkFamily::Lattice:
      return "lattice";
    case NetworkFamily::Crowd:
      return "crowd";
    case NetworkFamily::Mixed:
      break;
  }
  return "mixed";
}

std::uint64_t writeGeneratedNetwork(NetworkFamily family, std::uint64_t nodes, std::uint64_t seed,
                                    std::ostream& out) {
  SplitMix64 rng(seed ^ familySalt(family));
  Plan plan;
  plan.nodes.reserve(nodes);
  switch (family) {
    case NetworkFamily::Lattice:
      planLattice(plan, nodes, rng);
      break;
    case NetworkFamily::Crowd:
      planCrowd(plan, nodes, rng);
      break;
    case NetworkFamily::Mixed:
      planMixed(plan, nodes, rng);
      break;
  }
  writePlan(plan, out);
  return plan.nodes.size();
}

std::string generatedNetwork(NetworkFamily family, std::uint64_t nodes, std::uint64_t seed) {
  std::ostringstream out;
  writeGeneratedNetwork(family, nodes, seed, out);
  return std::move(out).str();
}

}  // namespace vendrel
