#pragma once
// SHA-256 of a byte string, as lower-case hex: for pinning large outputs in
// tests by a short digest.

#include <string>
#include <string_view>

namespace vendrel::test {

std::string sha256Hex(std::string_view bytes);

}  // namespace vendrel::test
