#include "app/node_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/node_pick.h"
#include "engine/geometry.h"
#include "engine/node_kind.h"

namespace vendrel {

namespace {

constexpr const char* kPortNames[4] = {"front", "right", "back", "left"};

// The record numbers of up to five nodes (0 for one not found), in one walk
// that stops once all are found.
template <std::size_t N>
std::array<std::uint32_t, N> recordIds(const Network& network, const std::array<const Node*, N>& nodes) {
  std::array<std::uint32_t, N> ids{};
  std::size_t wanted = static_cast<std::size_t>(std::ranges::count_if(nodes, [](const Node* n) { return n != nullptr; }));
  std::uint32_t id = 0;
  for (const Cell* cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      ++id;
      for (std::size_t i = 0; i < N; ++i) {
        if (nodes[i] == node && ids[i] == 0) {
          ids[i] = id;
          --wanted;
        }
      }
      if (wanted == 0) return ids;
    }
  }
  return ids;
}

NodeReading copyOf(const Node& node, std::uint32_t recordId, const Network& network, const NodeNames& names) {
  NodeReading r;
  r.node = &node;
  r.recordId = recordId;
  r.kind = node.kind;
  r.name = std::string(names.find(&node));
  r.x = node.x;
  r.y = node.y;
  r.angle = node.angle;
  r.vx = node.vx;
  r.vy = node.vy;
  r.spin = node.spin;
  r.size = node.size;
  r.signal = node.signal;
  r.lastInput = node.lastInput;
  r.iteration = network.iteration;
  std::array<const Node*, 4> partners{};
  for (std::size_t i = 0; i < 4; ++i) partners[i] = node.links[i].partner;
  const std::array<std::uint32_t, 4> ids = recordIds(network, partners);
  for (std::size_t i = 0; i < 4; ++i) {
    if (partners[i] == nullptr) continue;
    r.links[i] = {ids[i], node.links[i].partnerPort};
  }
  return r;
}

std::string number(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string pair(double a, double b) { return number(a) + ", " + number(b); }

std::string heading(double angle) {
  char degrees[32];
  std::snprintf(degrees, sizeof degrees, "%.10g", angle * 180.0 / kPi);
  return number(angle) + " rad (" + degrees + "\xC2\xB0)";  // the degree sign, in UTF-8
}

std::string kindText(std::int32_t kind) {
  const std::string_view keyword = keywordOfKind(kind);
  const std::string code = "code " + std::to_string(kind);
  return keyword.empty() ? code + " (no kind: a bare body)" : std::string(keyword) + " (" + code + ")";
}

std::string linkText(const NodeReading::LinkReading& link) {
  if (link.partnerId == 0) return "none";
  return "record " + std::to_string(link.partnerId) + ", port " + std::to_string(link.partnerPort);
}

std::string portLabel(const char* what, std::size_t port) {
  return std::string(what) + " " + std::to_string(port) + " (" + kPortNames[port] + ")";
}

}  // namespace

std::optional<NodeReading> readNode(const Network& network, const NodeNames& names, const NodeQuery& query) {
  if (query.node != nullptr) {
    const std::uint32_t id = recordIds<1>(network, {query.node})[0];
    if (id != 0) return copyOf(*query.node, id, network, names);  // found among the network's own: live
    if (!query.orAtPoint) return std::nullopt;
  }
  const Node* picked = pickNode(network, query.x, query.y, query.reach);
  if (picked == nullptr) return std::nullopt;
  return copyOf(*picked, recordIds<1>(network, {picked})[0], network, names);
}

std::vector<InspectorField> inspectorFields(const NodeReading& r) {
  std::vector<InspectorField> fields = {
      {"Kind", kindText(r.kind)},
      {"Name", r.name.empty() ? "(none)" : r.name},
      {"Record", std::to_string(r.recordId)},
      {"Centre", pair(r.x, r.y)},
      {"Heading", heading(r.angle)},
      {"Velocity", pair(r.vx, r.vy)},
      {"Spin", number(r.spin)},
      {"Size", number(r.size)},
  };
  for (std::size_t i = 0; i < 4; ++i) fields.push_back({portLabel("Signal", i), std::to_string(r.signal[i])});
  for (std::size_t i = 0; i < 4; ++i) fields.push_back({portLabel("Link", i), linkText(r.links[i])});
  fields.push_back({"Last input (pulse)", std::to_string(r.lastInput)});
  return fields;
}

std::vector<std::string> inspectorLabels() {
  std::vector<std::string> labels;
  for (InspectorField& field : inspectorFields(NodeReading{})) labels.push_back(std::move(field.label));
  return labels;
}

}  // namespace vendrel
