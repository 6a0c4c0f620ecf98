#include "files/dump_real.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vendrel {

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1,         10,         100,         1000,         10000,       100000,
                                          1000000,   10000000,   100000000,   1000000000,   10000000000, 100000000000};

// The six significant digits of a float as one number, and the power of ten
// of the first: value ~ digits * 10^(exponent - 5).
struct SixDigits {
  std::uint32_t digits;  // 100000 ..= 999999
  int exponent;
};

// Six digits rounded from the exact value, ties to even as printf rounds,
// for floats from 2^-17 to just below 2^17: there the float is m / 2^s with
// m below 2^24 and s from 7 to 40, and m * 10^j for the j needed (0 to 11)
// fits 64 bits, so the rounding is done on exact integers.
bool sixDigitsOf(float value, SixDigits& out) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const int binaryExponent = static_cast<int>((bits >> 23) & 0xff) - 127;
  if (binaryExponent < -17 || binaryExponent > 16) return false;
  const std::uint64_t mantissa = (bits & 0x7fffff) | 0x800000;
  const int shift = 23 - binaryExponent;
  // floor(log10(2^e)); the value's own power of ten is this or the next.
  int exponent = (binaryExponent * 1233) >> 12;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = 5 - exponent;
    if (scale < 0 || scale > 11) return false;
    const std::uint64_t scaled = mantissa * kPowersOfTen[scale];
    std::uint64_t digits = scaled >> shift;
    if (digits >= 1000000) {
      ++exponent;
      continue;
    }
    if (digits < 100000) {
      --exponent;
      continue;
    }
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
    if (digits == 1000000) {
      digits = 100000;
      ++exponent;
    }
    out = {static_cast<std::uint32_t>(digits), exponent};
    return true;
  }
  return false;
}

// printf's %g layout of six digits: plain from 10^-4 up to below 10^6,
// otherwise with an exponent; trailing zeros of the fraction dropped.
char* writeGeneral(char* out, bool negative, SixDigits six) {
  char digits[6];
  for (int i = 5; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + six.digits % 10);
    six.digits /= 10;
  }
  int significant = 6;
  while (significant > 1 && digits[significant - 1] == '0') --significant;
  if (negative) *out++ = '-';
  if (six.exponent >= -4 && six.exponent < 6) {
    if (six.exponent < 0) {
      *out++ = '0';
      *out++ = '.';
      for (int i = -1; i > six.exponent; --i) *out++ = '0';
      for (int i = 0; i < significant; ++i) *out++ = digits[i];
      return out;
    }
    const int whole = six.exponent + 1;
    for (int i = 0; i < whole; ++i) *out++ = digits[i];
    if (significant > whole) {
      *out++ = '.';
      for (int i = whole; i < significant; ++i) *out++ = digits[i];
    }
    return out;
  }
  *out++ = digits[0];
  if (significant > 1) {
    *out++ = '.';
    for (int i = 1; i < significant; ++i) *out++ = digits[i];
  }
  *out++ = 'e';
  *out++ = six.exponent < 0 ? '-' : '+';
  const int magnitude = six.exponent < 0 ? -six.exponent : six.exponent;
  *out++ = static_cast<char>('0' + magnitude / 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

}  // namespace

char* writeDumpReal(char* out, double value) {
  if (!std::isfinite(value)) {
    // printf's own words for these ("inf", "-nan", ...), whatever they are.
    char buf[16];
    const int length = std::snprintf(buf, sizeof buf, "%g ", value);
    std::memcpy(out, buf, static_cast<std::size_t>(length));
    return out + length;
  }
  char* end = nullptr;
  SixDigits six{};
  if (std::fabs(value) <= FLT_MAX && sixDigitsOf(static_cast<float>(value), six)) {
    end = writeGeneral(out, std::signbit(value), six);
  } else {
    const double shown = std::fabs(value) > FLT_MAX ? value : static_cast<double>(static_cast<float>(value));
    // General format with a precision is defined as printf's %.6g.
    end = std::to_chars(out, out + kDumpRealMaxLength - 1, shown, std::chars_format::general, 6).ptr;
  }
  *end = ' ';
  return end + 1;
}

}  // namespace vendrel
