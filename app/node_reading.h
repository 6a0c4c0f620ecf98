#pragma once
// One node's values, copied out of the network at its turn so that the
// desktop program can show them while the simulation runs on, and how they
// are shown: the inspector's fields.
//
// The fields are a list of label and text, in the order shown, so that a
// panel builds itself from them and an editor can later take a field back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/network.h"
#include "files/node_names.h"

namespace vendrel {

// Which node to read.
struct NodeQuery {
  // The world point under the pointer, and how far from it (in world
  // units) a node's centre may lie and still count as pointed at.
  double x = 0;
  double y = 0;
  double reach = 0;
  // The node to read, when one was read before; it is looked for among the
  // network's nodes by address only, never read through, so a node that has
  // gone is simply not found.
  const Node* node = nullptr;
  // What to read when `node` is gone (or none): the node at the point, or
  // nothing (a node the user holds on to).
  bool orAtPoint = true;
};

struct NodeReading {
  struct LinkReading {
    std::uint32_t partnerId = 0;  // 0: the port is not linked
    std::int32_t partnerPort = 0;
  };

  const Node* node = nullptr;  // which node this is, for the next query; never read through
  std::uint32_t recordId = 0;  // its number in a dump saved now (walking order, from 1)
  std::int32_t kind = 0;
  std::string name;  // from the script; empty when it has none
  double x = 0, y = 0, angle = 0, vx = 0, vy = 0, spin = 0, size = 0;
  std::array<std::int32_t, 4> signal{};
  std::int32_t lastInput = 0;
  std::array<LinkReading, 4> links{};
  std::uint32_t iteration = 0;  // the network's count when read
};

// Reads the node `query` asks for; nothing when there is none. The network
// must stand still meanwhile: it walks the network's slots (up to twice, for
// the record numbers) and copies one node.
std::optional<NodeReading> readNode(const Network& network, const NodeNames& names, const NodeQuery& query);

struct InspectorField {
  std::string label;
  std::string text;
};

// The reading as the inspector shows it: kind and code, name, record, centre,
// heading in radians and degrees, velocity, spin, size, the four signals,
// the four links and the last input. Numbers are written so that they read
// back as the same double.
std::vector<InspectorField> inspectorFields(const NodeReading& reading);

// The labels of inspectorFields, in order, for a panel to lay out before
// anything has been read.
std::vector<std::string> inspectorLabels();

// Whether the field with this label can be typed into: kind, centre,
// heading, velocity, spin, size and the four signals.
bool isEditableField(std::string_view label);

// `node` with the field `label` set from what the user typed, in the form
// the field shows (a kind's keyword, "x, y", a heading in radians or with
// a degree sign or "deg", a number, an integer); nothing, and `problem`
// says why, when the text is not such a value.
std::optional<Node> withField(const Node& node, std::string_view label, std::string_view text, std::string& problem);

}  // namespace vendrel
