/*
 * Copies one node's values out of a network that stands still into a NodeReading, turns a reading
 * into the inspector's label-and-text fields, and parses text typed into an editable field back
 * into a changed copy of a node. Record numbers are positions in the walk over cells and their
 * nodes, counted from 1. readNode and copyOf each make such a walk. The parsers accept the forms
 * that the fields write for kind, centre, heading, velocity, spin, size and signals.
 */
#include "app/node_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "app/node_pick.h"
#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "files/input_file.h"

namespace vendrel {

namespace {

constexpr const char* kPortNames[4] = {"front", "right", "back", "left"};

// The record numbers of up to five nodes (0 for one not found), in one walk
// that stops once all are found.
template <std::size_t N>
std::array<std::uint32_t, N> recordIds(const Network& network, const std::array<const Node*, N>& nodes) {
  // Zero-filled, so any entry not found stays 0; `wanted` counts only the non-null entries.
  std::array<std::uint32_t, N> ids{};
  std::size_t wanted = static_cast<std::size_t>(std::ranges::count_if(nodes, [](const Node* n) { return n != nullptr; }));
  std::uint32_t id = 0;
  for (const Cell* cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      ++id;
      // There is no break, so a node that appears in several entries (two ports linked to the same
      // partner) fills each of them, and each entry counts `wanted` down once.
      for (std::size_t i = 0; i < N; ++i) {
        if (nodes[i] == node && ids[i] == 0) {
          ids[i] = id;
          --wanted;
        }
      }
      // Checked after every node, so with no non-null entries the walk ends at the first node.
      if (wanted == 0) return ids;
    }
  }
  return ids;
}

// The partners' record numbers come from one shared walk. A partner that is not found keeps id 0,
// which linkText shows as "none", even though its port number is copied.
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
  // The iteration belongs to the network, recording when the copy was taken.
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

// std::to_chars without a format writes the shortest text that reads back as the same double, and
// 32 characters hold any such text.
std::string number(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string pair(double a, double b) { return number(a) + ", " + number(b); }

std::string heading(double angle) {
  char degrees[32];
  // The degrees are rounded for display only; the radians before them keep the exact value, and
  // headingOf passes over the bracket.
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

// `port` must be below 4, since it indexes kPortNames.
std::string portLabel(const char* what, std::size_t port) {
  return std::string(what) + " " + std::to_string(port) + " (" + kPortNames[port] + ")";
}

}  // namespace

std::optional<NodeReading> readNode(const Network& network, const NodeNames& names, const NodeQuery& query) {
  if (query.node != nullptr) {
    // The address is compared only; it is dereferenced below only after the walk has found it
    // among the network's nodes.
    const std::uint32_t id = recordIds<1>(network, {query.node})[0];
    if (id != 0) return copyOf(*query.node, id, network, names);  // found among the network's own: live
    if (!query.orAtPoint) return std::nullopt;
  }
  // Reached when no node was asked for, or when the one asked for was not found and orAtPoint
  // holds.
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
  // Built from an empty reading, so the labels always match those of inspectorFields, in the same
  // order.
  for (InspectorField& field : inspectorFields(NodeReading{})) labels.push_back(std::move(field.label));
  return labels;
}

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Once `first` is found, find_last_not_of cannot return npos, so the length is at least 1.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A finite number at the start of `text`; the rest is left in `text`.
std::optional<double> leadingNumber(std::string_view& text) {
  text = trimmed(text);
  double value = 0;
  // from_chars skips no spaces (hence the trim) and takes no leading '+'. It does take "inf" and
  // "nan", which the isfinite test then refuses.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

std::optional<double> wholeNumber(std::string_view text) {
  const std::optional<double> value = leadingNumber(text);
  return value && trimmed(text).empty() ? value : std::nullopt;
}

// "x, y" (or "x y").
std::optional<std::pair<double, double>> numberPair(std::string_view text) {
  const std::optional<double> first = leadingNumber(text);
  text = trimmed(text);
  // The comma is optional: "1.5, -2", "1.5,-2" and "1.5 -2" all give (1.5, -2); the second number
  // must end the text.
  if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  const std::optional<double> second = wholeNumber(text);
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

// Radians, as shown (the degrees in brackets after them are passed over),
// or degrees with the degree sign or "deg".
std::optional<double> headingOf(std::string_view text) {
  const std::optional<double> value = leadingNumber(text);
  if (!value) return std::nullopt;
  const std::string_view unit = trimmed(text);
  // The degree sign is matched as its UTF-8 bytes, and "deg" also matches "degrees"; for example,
  // "90 deg" gives pi / 2.
  if (unit.starts_with("\xC2\xB0") || unit.starts_with("deg")) return *value * kPi / 180.0;
  // Covers the shown form "0.5 rad (28.6...°)", whose unit text starts with "rad".
  if (unit.empty() || unit.starts_with("rad")) return *value;
  return std::nullopt;
}

std::optional<std::int32_t> signalOf(std::string_view text) {
  text = trimmed(text);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be the integer; a value outside int32 fails with
  // result_out_of_range.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The kind's keyword (the first word, as the field shows it), or "code N".
std::optional<std::int32_t> kindOf(std::string_view text) {
  text = trimmed(text);
  // The word runs up to the first space, tab or bracket, so "wire (code 3)" gives "wire".
  const std::string_view word = text.substr(0, text.find_first_of(" \t("));
  if (word == "code") {
    text.remove_prefix(word.size());
    const std::optional<std::int32_t> code = signalOf(text);
    if (code && *code >= 0 && *code < kKindCount) return code;
    return std::nullopt;
  }
  const std::int32_t kind = kindFromKeyword(word);
  // Any other word would make an "ins" silently.
  if (keywordOfKind(kind) != word) return std::nullopt;
  return kind;
}

}  // namespace

bool isEditableField(std::string_view label) {
  return label == "Kind" || label == "Centre" || label == "Heading" || label == "Velocity" || label == "Spin" ||
         label == "Size" || label.starts_with("Signal ");
}

// Works on a copy. Each branch sets the phrase for what the field needs; success clears it, and
// failure wraps it into a message. Example: label "Spin" with text " abc " gives `Spin not
// changed: "abc" is not a number.`
std::optional<Node> withField(const Node& node, std::string_view label, std::string_view text, std::string& problem) {
  Node changed = node;
  bool ok = false;
  if (label == "Kind") {
    const auto kind = kindOf(text);
    if ((ok = kind.has_value())) changed.kind = *kind;
    problem = "a kind's keyword, such as wire or not";
  } else if (label == "Centre" || label == "Velocity") {
    const auto value = numberPair(text);
    // Both components are assigned only when the whole pair parsed.
    if ((ok = value.has_value())) (label == "Centre" ? changed.x : changed.vx) = value->first;
    if (ok) (label == "Centre" ? changed.y : changed.vy) = value->second;
    problem = "two numbers, x and y";
  } else if (label == "Heading") {
    const auto value = headingOf(text);
    if ((ok = value.has_value())) {
      // The typed value passes through scriptHeading before it is stored, and refreshTrig is
      // called after the angle is set.
      changed.angle = scriptHeading(*value);
      changed.refreshTrig();
    }
    problem = "radians, or degrees with deg";
  } else if (label == "Spin" || label == "Size") {
    const auto value = wholeNumber(text);
    if ((ok = value.has_value())) (label == "Spin" ? changed.spin : changed.size) = *value;
    problem = "a number";
  } else if (label.starts_with("Signal ") && label.size() > 7 && label[7] >= '0' && label[7] <= '3') {
    const auto value = signalOf(text);
    const auto port = static_cast<std::size_t>(label[7] - '0');
    // The current and the next signal both take the value.
    if ((ok = value.has_value())) changed.signal[port] = changed.nextSignal[port] = *value;
    problem = "a whole number from -2147483648 to 2147483647";
  } else {
    problem = "a field that cannot be changed";
  }
  if (ok) {
    problem.clear();
    return changed;
  }
  problem = std::string(label) + " not changed: \"" + std::string(trimmed(text)) + "\" is not " + problem + ".";
  return std::nullopt;
}

}  // namespace vendrel
