#include "files/number_extraction.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace vendrel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && isStreamBlank(text[pos])) ++pos;
  return pos;
}

// An optional sign and the decimal digits after it. The magnitude stops
// growing past 2^32, beyond every 32-bit range; the digits are consumed all
// the same.
struct IntegerText {
  bool negative = false;
  std::size_t digits = 0;
  std::uint64_t magnitude = 0;
  bool huge = false;  // magnitude above 2^32
  std::size_t end = 0;
};

IntegerText scanInteger(std::string_view text, std::size_t pos) {
  IntegerText scanned;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    scanned.negative = text[pos] == '-';
    ++pos;
  }
  constexpr std::uint64_t kCap = std::uint64_t{1} << 32;
  while (pos < text.size() && isDigit(text[pos])) {
    if (!scanned.huge) {
      scanned.magnitude = scanned.magnitude * 10 + static_cast<std::uint64_t>(text[pos] - '0');
      scanned.huge = scanned.magnitude > kCap;
    }
    ++scanned.digits;
    ++pos;
  }
  scanned.end = pos;
  return scanned;
}

// The characters the stream takes for a real: an optional sign, digits with
// at most one point, then, once a digit has been seen, an exponent mark with
// an optional sign and digits. On the way, the significant digits are
// gathered while they fit, for the common short forms.
struct RealText {
  std::size_t start = 0;  // first character, sign included
  std::size_t end = 0;
  std::size_t mantissaDigits = 0;
  bool exponentMark = false;
  std::size_t exponentDigits = 0;
  std::uint64_t significand = 0;  // the significant digits, while they fit
  bool allDigitsGathered = true;
  std::int64_t power = 0;  // of ten, applied to the significand
};

RealText scanReal(std::string_view text, std::size_t pos) {
  constexpr std::size_t kGathered = 19;  // digits that always fit 64 bits
  RealText scanned;
  scanned.start = pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  bool point = false;
  std::size_t gathered = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (isDigit(c)) {
      ++scanned.mantissaDigits;
      if (scanned.significand == 0 && c == '0') {
        scanned.power -= point ? 1 : 0;
      } else if (gathered < kGathered) {
        scanned.significand = scanned.significand * 10 + static_cast<std::uint64_t>(c - '0');
        ++gathered;
        scanned.power -= point ? 1 : 0;
      } else {
        scanned.allDigitsGathered = false;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E') && scanned.mantissaDigits > 0) {
    scanned.exponentMark = true;
    ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    std::int64_t exponent = 0;
    while (pos < text.size() && isDigit(text[pos])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[pos] - '0');
      ++scanned.exponentDigits;
      ++pos;
    }
    scanned.power += negative ? -exponent : exponent;
  }
  scanned.end = pos;
  return scanned;
}

// The value of a scanned real where one multiplication or division of exact
// doubles gives it, rounded as the exact decimal value would be: a
// significand of at most 53 bits and a power of ten within 22.
bool exactlyComputed(const RealText& scanned, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!scanned.allDigitsGathered || scanned.significand > (std::uint64_t{1} << 53) || scanned.power < -22 ||
      scanned.power > 22) {
    return false;
  }
  const auto significand = static_cast<double>(scanned.significand);
  value = scanned.power >= 0 ? significand * kPowers[scanned.power] : significand / kPowers[-scanned.power];
  return true;
}

// Whether a well-formed real whose value lies beyond the double range lies
// beyond it upwards (rather than below the smallest subnormal): the power of
// ten of its first non-zero digit, plus its exponent, is positive. Only
// called for values that are not zero.
bool beyondLargest(std::string_view number) {
  std::size_t pos = number[0] == '+' || number[0] == '-' ? 1 : 0;
  std::int64_t power = 0;  // of the first non-zero digit
  bool seenNonZero = false;
  bool afterPoint = false;
  for (; pos < number.size() && number[pos] != 'e' && number[pos] != 'E'; ++pos) {
    const char c = number[pos];
    if (c == '.') {
      afterPoint = true;
    } else if (!seenNonZero && c != '0') {
      seenNonZero = true;
      power = afterPoint ? power - 1 : 0;
    } else if (seenNonZero && !afterPoint) {
      ++power;
    } else if (!seenNonZero && afterPoint) {
      --power;
    }
  }
  constexpr std::int64_t kSaturated = std::int64_t{1} << 40;
  std::int64_t exponent = 0;
  bool negativeExponent = false;
  if (pos < number.size()) {
    ++pos;
    if (number[pos] == '+' || number[pos] == '-') negativeExponent = number[pos++] == '-';
    for (; pos < number.size() && exponent < kSaturated; ++pos) exponent = exponent * 10 + (number[pos] - '0');
  }
  return power + (negativeExponent ? -exponent : exponent) > 0;
}

}  // namespace

Extraction<double> extractDouble(std::string_view text, std::size_t pos) {
  Extraction<double> result;
  pos = skipBlanks(text, pos);
  result.end = pos;
  if (pos == text.size()) return result;
  result.stored = true;
  const RealText scanned = scanReal(text, pos);
  result.end = scanned.end;
  if (scanned.mantissaDigits == 0 || (scanned.exponentMark && scanned.exponentDigits == 0)) return result;

  const bool negative = text[scanned.start] == '-';
  double value = 0;
  if (exactlyComputed(scanned, value)) {
    result.value = negative ? -value : value;
    result.ok = true;
    return result;
  }
  // from_chars takes no '+'; it rounds correctly, as the stream's strtod does.
  const std::size_t from = text[scanned.start] == '+' ? scanned.start + 1 : scanned.start;
  const char* first = text.data() + from;
  const char* last = text.data() + scanned.end;
  const std::from_chars_result parsed = std::from_chars(first, last, value, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    if (beyondLargest(std::string_view(first, static_cast<std::size_t>(last - first)))) {
      result.value = negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
      return result;
    }
    value = negative ? -0.0 : 0.0;
  } else if (parsed.ec != std::errc() || parsed.ptr != last) {
    return result;  // not reached for the forms scanned above
  }
  result.value = value;
  result.ok = true;
  return result;
}

namespace {

// The part the integer extractions share: blanks, then a sign and digits.
// `converted` gets the digits that were scanned and turns them into the
// result's value and verdict.
template <class T, class Convert>
Extraction<T> extractInteger(std::string_view text, std::size_t pos, Convert converted) {
  Extraction<T> result;
  pos = skipBlanks(text, pos);
  result.end = pos;
  if (pos == text.size()) return result;
  result.stored = true;
  const IntegerText scanned = scanInteger(text, pos);
  result.end = scanned.end;
  if (scanned.digits == 0) return result;
  converted(scanned, result);
  return result;
}

}  // namespace

Extraction<std::int32_t> extractInt32(std::string_view text, std::size_t pos) {
  return extractInteger<std::int32_t>(text, pos, [](const IntegerText& scanned, Extraction<std::int32_t>& result) {
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
    if (scanned.huge || scanned.magnitude > kMaxPositive + (scanned.negative ? 1 : 0)) {
      result.value =
          scanned.negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
      return;
    }
    const auto magnitude = static_cast<std::int64_t>(scanned.magnitude);
    result.value = static_cast<std::int32_t>(scanned.negative ? -magnitude : magnitude);
    result.ok = true;
  });
}

Extraction<std::uint32_t> extractUint32(std::string_view text, std::size_t pos) {
  return extractInteger<std::uint32_t>(text, pos, [](const IntegerText& scanned, Extraction<std::uint32_t>& result) {
    if (scanned.huge || scanned.magnitude > std::numeric_limits<std::uint32_t>::max()) {
      result.value = std::numeric_limits<std::uint32_t>::max();
      return;
    }
    // A minus sign wraps, as the stream's unsigned extraction does.
    const auto magnitude = static_cast<std::uint32_t>(scanned.magnitude);
    result.value = scanned.negative ? 0u - magnitude : magnitude;
    result.ok = true;
  });
}

}  // namespace vendrel
