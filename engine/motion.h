#pragma once
// Motion of the bodies: every node has unit mass and its velocity is changed
// directly by impulses. In the force pass overlapping nodes repel (contact),
// links pull and turn their nodes (Node::linkForces), and then every node is
// damped (Node::damp). The move pass turns velocities into movement.
//
// Every formula is evaluated in the order it is written, so that two runs of
// the same network give the same bits.

namespace vendrel {

class Node;

inline constexpr double kContactStiffness = 0.1;
inline constexpr double kSpringFactor = 0.04;
inline constexpr double kTurnTowardPartner = 0.05;
inline constexpr double kTurnAgainstPort = 0.1;
inline constexpr double kDamping = 0.9;

// The signed turn from heading `current` to heading `target`, both in
// [0, 2*pi), in [-pi, pi]; a difference of exactly pi keeps its sign.
double diff(double target, double current);

// Soft repulsion of two nodes whose contact circles (radius = size) overlap:
// an impulse of 0.1 times the squared overlap along the line of centres.
void contact(Node& a, Node& b);

}  // namespace vendrel
