#pragma once
// The rules every network must keep whatever a file held, checked after
// reading and after each iteration. A broken rule aborts with a message.

#include <string_view>

#include "engine/network.h"
#include "files/read_result.h"

namespace vendrel::fuzz {

// Prints "fuzz check failed: <what>" and aborts unless `ok`.
void require(bool ok, std::string_view what);

// What is wrong with the links, or null when nothing is: every link must
// lead to a node of the network that links back through the same ports, and
// no node may be linked to itself.
const char* linkFault(const Network& network);

// Aborts with the link fault, if there is one.
void requireLinksSymmetric(const Network& network);

// Whether every position, velocity, heading, spin, size and cached sine and
// cosine of every node is a finite number.
bool allFinite(const Network& network);

// A result that says what it should: a partial read names a line of the
// text and a problem; a complete one names neither.
void requireSoundResult(const ReadResult& result, std::string_view text);

// Saves the network as a dump and reads it back twice: every node and link
// comes back, and the second save is byte for byte the first.
void requireDumpRoundTrip(const Network& network);

// Writes the network as a script and reads it back twice: every node the
// script can hold comes back with its kind, centre, size and front value,
// every link comes back or is named as one no connect makes, the network
// read back holds nothing a script cannot, and the second script is byte
// for byte the first.
void requireScriptRoundTrip(const Network& network);

// Aborts with the first fault of the network's structure (Network::check),
// if it has one.
void requireSound(const Network& network);

// Runs `iterations` iterations, checking the links and the structure before
// and after each and, when the network started finite, that it stays so.
// Writes a frame at the end.
void runAndCheck(Network& network, int iterations);

}  // namespace vendrel::fuzz
