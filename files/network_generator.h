#pragma once
// Generated networks of any size, written as input scripts: for trying the
// program on large networks and for measuring it. The same family, node
// count and seed always give the same script, byte for byte, on every
// platform (own pseudo-random sequence; positions and headings chosen so
// that their decimal forms are exact or fixed).
//
// Families:
//   lattice  a logic circuit on a square grid (spacing 16, size 8): pairs of
//            rows linked head to tail into loops of wires, nots, deltas,
//            crosses and gates (maj, equal, toggle, notnot); the gates read
//            their side inputs from the neighbouring rows by position, so
//            signals flow round the loops and across them.
//   crowd    a mechanical crowd (spacing 14, overlapping bodies): thrusters
//            and pushers driven by linked "not" nodes, linked pairs that
//            pull and turn each other, and loose bodies.
//   mixed    every kind, about one node per 18 by 18 units, size 8, most
//            ports unlinked; creators fed with codes, fusers and unfusers
//            fed by "not" nodes, constant sources set with "setnum".
//
// lattice and crowd give exactly the nodes asked for. mixed fills a grid
// with room for N + 2 * sqrt(N) sites and keeps the site in front of each
// creator empty; from about 10,000 nodes on, those empty sites outnumber the
// spare ones and the network comes out short, by up to about 1% (990,419
// nodes for 1,000,000 asked, seed 1). The benchmarks and the kept results
// are measured on these networks, so the rule stays as it is.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vendrel {

enum class NetworkFamily { Lattice, Crowd, Mixed };

inline constexpr NetworkFamily kNetworkFamilies[] = {NetworkFamily::Lattice, NetworkFamily::Crowd,
                                                     NetworkFamily::Mixed};

std::optional<NetworkFamily> networkFamilyNamed(std::string_view name);
std::string_view nameOf(NetworkFamily family);

// Writes the script of a network of `nodes` nodes (mixed: at most that many,
// see above) and returns how many it holds.
std::uint64_t writeGeneratedNetwork(NetworkFamily family, std::uint64_t nodes, std::uint64_t seed,
                                    std::ostream& out);
std::string generatedNetwork(NetworkFamily family, std::uint64_t nodes, std::uint64_t seed);

}  // namespace vendrel
