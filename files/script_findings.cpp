/*
 * Sorts what the script writer finds into one finding per ScriptLoss: add counts every case and
 * keeps the first kMostItems items, take hands over the non-empty findings in enum order and
 * empties the table, and describe makes one into a user's line from kLossTexts.
 */
#include "files/script_findings.h"

#include <cstdio>

#include "engine/behaviours.h"
#include "engine/geometry.h"
#include "engine/node_kind.h"

namespace vendrel {

namespace {

// Counts on OutsideItsCell being the last ScriptLoss; a loss added after it must change this and
// kLossTexts, which describe indexes.
constexpr std::size_t kLossCount = static_cast<std::size_t>(ScriptLoss::OutsideItsCell) + 1;

struct LossText {
  const char* one;    // the item, counted: "moving node"
  const char* many;   // "moving nodes"
  const char* why;    // what a script does instead
};

// Indexed by ScriptLoss.
constexpr LossText kLossTexts[kLossCount] = {
    {"node left out", "nodes left out",
     "a centre, heading or size that is not a finite number, which a script cannot hold; their links are left out "
     "too"},
    {"node of a kind code outside 0 to 24", "nodes of kind codes outside 0 to 24",
     "a script has no word for them: written as ins, which a script makes of any word it does not know"},
    {"moving node", "moving nodes", "a script places every node at rest"},
    {"turning node", "turning nodes", "a script places every node without spin"},
    {"heading outside one turn", "headings outside one turn",
     "a script takes headings from 0 up to 2 pi, and brings the others within one turn"},
    {"link that connect would not make", "links that connect would not make",
     "connect links the ports that face each other, and only two different nodes linked both ways; left out"},
    {"lit front that a script cannot light", "lit fronts that a script cannot light",
     "their kinds compute their fronts, so the first iteration overwrites a setnum value"},
    {"node with signals on a side or the back", "nodes with signals on a side or the back",
     "a script sets fronts only"},
    {"pulse remembering an input", "pulses remembering an input", "a script starts every pulse with none"},
    {"node outside the cell that holds it", "nodes outside the cells that hold them",
     "a script files every node in the cell its centre lies in, which changes the order the nodes are walked in, "
     "and with it the last bits of later iterations"},
};

// A port of 0 or more marks a link item, which only linkNotMade makes: "n3 port 1 - n7 port 3";
// the others show where the node stood, "n1 at (0.5, 2)".
std::string describeItem(const ScriptLossItem& item) {
  char text[160];
  if (item.port >= 0) {
    std::snprintf(text, sizeof text, "n%u port %d - n%u port %d", item.number, item.port, item.partnerNumber,
                  item.partnerPort);
  } else {
    std::snprintf(text, sizeof text, "n%u at (%g, %g)", item.number, item.x, item.y);
  }
  return text;
}

bool sideSignals(const Node& node) {
  // Ports 1 to 3 are the sides and the back; port 0, the front, is what setnum gives back.
  for (std::size_t port = 1; port < 4; ++port) {
    if (node.signal[port] != 0 || node.nextSignal[port] != 0) return true;
  }
  return false;
}

// A front shown now that a script's setnum does not give back: one its kind
// computes, or one that the value about to be shown replaces.
bool lostFront(const Node& node) {
  // A front of 5 whose next value is 5, on a kind that does not compute fronts, comes back through
  // setnum; with a next value of 7 the 5 shown is lost.
  return node.signal[0] != 0 && (computesFront(node.kind) || node.signal[0] != node.nextSignal[0]);
}

}  // namespace

// Zero is within and 2 pi is not; NaN fails both tests and so counts as outside.
bool headingWithinOneTurn(double angle) { return angle >= 0 && angle < kTwoPi; }

std::string ScriptFinding::describe(std::size_t listed) const {
  const LossText& text = kLossTexts[static_cast<std::size_t>(loss)];
  // With count 3, three items and listed 2: "3 moving nodes (...): n1 at (0, 0), n2 at (1, 0), and
  // 1 more".
  std::string line = std::to_string(count) + " " + (count == 1 ? text.one : text.many) + " (" + text.why + ")";
  std::size_t shown = 0;
  for (; shown < items.size() && shown < listed; ++shown) {
    line += (shown == 0 ? ": " : ", ") + describeItem(items[shown]);
  }
  // count can pass items.size() once kMostItems is reached, so this tail covers both unlisted and
  // unkept items.
  if (count > shown) line += ", and " + std::to_string(count - shown) + " more";
  return line;
}

void ScriptFindings::checkNode(const Node& node, std::uint32_t number, bool inItsCell) {
  const ScriptLossItem item{&node, number, node.x, node.y};
  // An empty keyword marks a kind code with no script word.
  if (keywordOfKind(node.kind).empty()) add(ScriptLoss::UnknownKind, item);
  if (node.vx != 0 || node.vy != 0) add(ScriptLoss::Moving, item);
  if (node.spin != 0) add(ScriptLoss::Turning, item);
  if (!headingWithinOneTurn(node.angle)) add(ScriptLoss::HeadingOffTurn, item);
  if (lostFront(node)) add(ScriptLoss::LitFront, item);
  if (sideSignals(node)) add(ScriptLoss::SideSignal, item);
  if (node.lastInput != 0) add(ScriptLoss::PulseMemory, item);
  if (!inItsCell) add(ScriptLoss::OutsideItsCell, item);
}

void ScriptFindings::leftOut(const Node& node, std::uint32_t number) {
  add(ScriptLoss::NotFinite, {&node, number, node.x, node.y});
}

void ScriptFindings::linkNotMade(const Node& node, std::uint32_t number, int port, std::uint32_t partnerNumber) {
  // port & 3 keeps the index within 0 to 3 for any port passed.
  const Link& link = node.links[static_cast<std::size_t>(port & 3)];
  add(ScriptLoss::UnmadeLink,
      {&node, number, node.x, node.y, port, link.partner, partnerNumber, link.partnerPort});
}

std::vector<ScriptFinding> ScriptFindings::take() {
  std::vector<ScriptFinding> found;
  for (ScriptFinding& finding : byLoss_) {
    if (finding.count != 0) found.push_back(std::move(finding));
  }
  byLoss_.clear();
  return found;
}

void ScriptFindings::add(ScriptLoss loss, ScriptLossItem item) {
  // Built at the first loss, so a network that loses nothing never allocates the table.
  if (byLoss_.empty()) {
    byLoss_.resize(kLossCount);
    for (std::size_t i = 0; i < kLossCount; ++i) byLoss_[i].loss = static_cast<ScriptLoss>(i);
  }
  ScriptFinding& finding = byLoss_[static_cast<std::size_t>(loss)];
  // count goes on rising past the cap, so describe still reports the true number.
  if (finding.items.size() < ScriptFinding::kMostItems) finding.items.push_back(item);
  ++finding.count;
}

}  // namespace vendrel
