#pragma once
// Reading a whole number from a dialog's text field, as dialog data exchange
// does: surrounding blanks and a sign are allowed, nothing else.

#include <cstdint>
#include <string>
#include <string_view>

namespace vendrel {

struct IntFieldResult {
  bool ok = false;
  std::int32_t value = 0;
  std::string message;  // what to tell the user when !ok
};

// Accepts the text when it is an integer within [min, max]; otherwise says
// "Please enter an integer." or "Please enter an integer between min and
// max.". Numbers too large for any integer type count as out of range.
IntFieldResult readIntField(std::string_view text, std::int32_t min, std::int32_t max);

}  // namespace vendrel
