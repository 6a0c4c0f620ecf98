/*
 * Parses a dialog field as a bounded 32-bit integer. Blanks are trimmed, one sign is removed by
 * hand, and from_chars reads the digits into a 64-bit magnitude. An empty field, a field that does
 * not start with a digit, or any leftover character gives the not-an-integer message. An
 * out-of-range or overlong value gives the range message, built from min and max.
 */
#include "app/int_field.h"

#include <charconv>

#include "app/command_ids.h"
#include "app/string_table.h"

namespace vendrel {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

IntFieldResult refused(std::string message) { return {false, 0, std::move(message)}; }

}  // namespace

IntFieldResult readIntField(std::string_view text, std::int32_t min, std::int32_t max) {
  std::string_view digits = trimmed(text);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  const std::string notInteger(loadString(IDS_PARSE_INT));
  // from_chars would take a second sign.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return refused(notInteger);

  std::int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (end != digits.data() + digits.size()) return refused(notInteger);
  // An overlong number is still a number, just out of range.
  const bool tooLarge = error == std::errc::result_out_of_range;
  // Example: "-12" with min 0 gives magnitude 12 and value -12, which is below min, so the range
  // message is returned.
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (tooLarge || value < min || value > max) {
    return refused(formatMessage(loadString(IDS_PARSE_INT_RANGE), std::to_string(min), std::to_string(max)));
  }
  return {true, static_cast<std::int32_t>(value), {}};
}

}  // namespace vendrel
