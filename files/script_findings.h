#pragma once
// What an input script cannot hold of a network. A script places nodes at
// rest, with a kind word, a centre, a heading within one turn and a size;
// links facing ports; and sets fronts before the first iteration. Everything
// else a network may hold is lost when it is written as a script, and the
// writer says so, naming the nodes, so that the user can keep a dump instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"

namespace vendrel {

// The kinds of state a script cannot hold, in the order they are reported.
enum class ScriptLoss {
  NotFinite,       // a centre, heading or size that is no finite number: the node is left out, and its links
  UnknownKind,     // a kind code outside 0..24: written as "ins", what a script makes of an unknown word
  Moving,          // a velocity: a script places every node at rest
  Turning,         // a spin
  HeadingOffTurn,  // a heading outside [0, 2*pi): a script brings it within one turn
  UnmadeLink,      // a link whose ports do not face each other (or to the node itself, or one-sided)
  LitFront,        // a front shown now that setnum does not give back: its kind computes it
  SideSignal,      // a signal on a side or the back: setnum sets fronts only
  PulseMemory,     // what a "pulse" last saw
  OutsideItsCell,  // a node the engine left beyond the bounds of the cell that holds it: a script files it by its
                   // centre, which changes the order the nodes are walked in
};

// A node, or for a link both of its ends, as the finding names it. In the
// script a node is named "n" and its number, its place in walking order
// counted from 1 (as a dump numbers its records).
struct ScriptLossItem {
  const Node* node = nullptr;  // in the network written; valid while that is unchanged
  std::uint32_t number = 0;
  double x = 0;                // where it stood
  double y = 0;
  // For a link: this end's port and the other end (which may be the node
  // itself).
  int port = -1;
  const Node* partner = nullptr;
  std::uint32_t partnerNumber = 0;
  int partnerPort = -1;
};

struct ScriptFinding {
  // Items kept of one finding, so that a network of millions of moving
  // nodes does not take as much again to say so.
  static constexpr std::size_t kMostItems = 10000;

  ScriptLoss loss = ScriptLoss::Moving;
  std::size_t count = 0;              // nodes or links found
  std::vector<ScriptLossItem> items;  // the first kMostItems of them, in walking order

  // One line for a user: how many, what is lost, and the first `listed`
  // items ("3 moving nodes (a script places every node at rest): n1 at
  // (0, 0), ...").
  std::string describe(std::size_t listed = 8) const;
};

// Said after the findings, for a user.
inline constexpr const char* kScriptFindingsAdvice = "a dump (.dmp) keeps the complete state of a network";

// Gathers the findings of one network as its nodes are written, and hands
// them over in the order of ScriptLoss.
class ScriptFindings {
 public:
  // The losses of one node written as the script writes it; `number` is its
  // name's number, and `inItsCell` whether the cell that holds it is the one
  // its centre lies in. Its links are checked apart (linkNotMade).
  void checkNode(const Node& node, std::uint32_t number, bool inItsCell);
  // A node that is not written at all.
  void leftOut(const Node& node, std::uint32_t number);
  // A link no connect statement makes.
  void linkNotMade(const Node& node, std::uint32_t number, int port, std::uint32_t partnerNumber);

  std::vector<ScriptFinding> take();

 private:
  void add(ScriptLoss loss, ScriptLossItem item);

  std::vector<ScriptFinding> byLoss_;  // indexed by ScriptLoss; the empty ones are dropped by take()
};

// Whether a script can give a node this heading: one within one turn.
bool headingWithinOneTurn(double angle);

}  // namespace vendrel
