// The number extraction against the standard stream it stands in for: the
// same characters consumed, the same value bits stored, the same failures,
// on a table of awkward tokens and on seeded random ones.

#include "files/number_extraction.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>

namespace vendrel {
namespace {

template <typename T>
auto bitsOf(T value) {
  if constexpr (std::is_same_v<T, double>) {
    return std::bit_cast<std::uint64_t>(value);
  } else {
    return value;
  }
}

// What `stream >> value` does from `pos`. Whether a value was stored is seen
// by starting from two different values.
template <typename T>
Extraction<T> byStream(const std::string& text, std::size_t pos) {
  Extraction<T> result;
  T first = static_cast<T>(71);
  T second = static_cast<T>(93);
  std::istringstream in(text);
  for (T* value : {&first, &second}) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(pos));
    in >> *value;
  }
  result.ok = !in.fail();
  result.stored = bitsOf(first) == bitsOf(second);
  result.value = result.stored ? first : T{};
  result.end = static_cast<std::size_t>(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
  return result;
}

template <typename T>
Extraction<T> byExtraction(const std::string& text, std::size_t pos) {
  if constexpr (std::is_same_v<T, double>) {
    return extractDouble(text, pos);
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return extractInt32(text, pos);
  } else {
    return extractUint32(text, pos);
  }
}

template <typename T>
void expectSameAsStream(const std::string& text, std::size_t pos = 0) {
  const Extraction<T> want = byStream<T>(text, pos);
  const Extraction<T> got = byExtraction<T>(text, pos);
  SCOPED_TRACE(::testing::Message() << "'" << text << "' from " << pos << " as " << typeid(T).name());
  EXPECT_EQ(got.ok, want.ok);
  EXPECT_EQ(got.stored, want.stored);
  if (got.stored && want.stored) {
    EXPECT_EQ(bitsOf(got.value), bitsOf(want.value)) << got.value << " vs " << want.value;
  }
  EXPECT_EQ(got.end, want.end);
}

void expectAllTypesSameAsStream(const std::string& text, std::size_t pos = 0) {
  expectSameAsStream<double>(text, pos);
  expectSameAsStream<std::int32_t>(text, pos);
  expectSameAsStream<std::uint32_t>(text, pos);
}

TEST(NumberExtraction, AwkwardTokensAsTheStreamTakesThem) {
  const std::string zeros400(400, '0');
  const char* const tokens[] = {
      // signs, zeros, glued text
      "0", "-0", "+0", "00012", "-007.5", "12abc", "1.5e1x", "+-5", "-+5", "- 5", "+", "-", "", "   ",
      // points and exponents
      ".5", "5.", ".", "+.", "-.", "..5", "1.2.3", "e5", ".e5", "0.e5", "1e", "1E", "1e+", "1e-", "1ex", "1e+x",
      "1E5", "1e5e3", "1e5.3", "1e05", "1e+0005", "-.5e-1",
      // forms a stream does not read
      "0x1A", "0X1a", "0x", "0x1p3", "inf", "-inf", "nan", "NaN", "infinity", "\x80", "\xff" "1",
      // 32- and 64-bit edges
      "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "-1",
      "-4294967295", "-4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
      "-9223372036854775809", "18446744073709551615", "18446744073709551616", "99999999999999999999999",
      "-99999999999999999999999",
      // the double range: largest, overflow, subnormals, underflow, ties
      "1e308", "1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862316e308", "1e309", "-1e309",
      "1e400", "-1e400", "1e-400", "-1e-400", "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
      "2.2250738585072011e-308", "1e99999999999999999999", "1e-99999999999999999999", "-1e-99999999999999999999",
      "0e99999", "0.0000e-99999", "000000000000000000000000000001e-330", "0.0001e311", "1000e305", "0.001e-321",
      "9007199254740993", "0.1", "3.14159",
      "1.00000000000000011102230246251565404236316680908203125",
      "1.00000000000000011102230246251565404236316680908203126",
  };
  for (const char* token : tokens) {
    for (const char* before : {"", " \t\n\v\f\r"}) {
      for (const char* after : {"", " 7", "x", "e5", ".5", "-1"}) {
        expectAllTypesSameAsStream(std::string(before) + token + after);
      }
    }
  }
  for (const std::string& token : {"1" + zeros400, "0." + zeros400 + "1", "1" + zeros400 + "e-400",
                                   "0." + zeros400 + "1e400", "1" + zeros400 + "e-800", zeros400 + "5"}) {
    expectAllTypesSameAsStream(token);
    expectAllTypesSameAsStream("-" + token + " 1");
  }
  expectAllTypesSameAsStream(std::string("1\0" "2", 3));  // a NUL ends a number like any other byte
  expectAllTypesSameAsStream("12 34", 2);                  // from the middle of a text
  expectAllTypesSameAsStream("12 34", 5);                  // from its end
}

// Tokens pieced together from signs, digit runs, points, exponent marks,
// letters, blanks and stray bytes, so that every rule meets every other.
std::string randomToken(std::mt19937_64& random) {
  static const char* const pieces[] = {"+", "-", ".", "e", "E", "x", "0", "00", "i", "n", "a", " ", "\n", "\x80", "\0"};
  std::string token;
  const int count = static_cast<int>(random() % 7) + 1;
  for (int i = 0; i < count; ++i) {
    if (random() % 2 == 0) {
      const std::size_t digits = random() % 8 == 0 ? random() % 40 + 1 : random() % 6 + 1;
      for (std::size_t d = 0; d < digits; ++d) token += static_cast<char>('0' + random() % 10);
    } else {
      const char* piece = pieces[random() % std::size(pieces)];
      token += *piece == '\0' ? std::string(1, '\0') : std::string(piece);
    }
  }
  return token;
}

TEST(NumberExtraction, RandomTokensAsTheStreamTakesThem) {
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 40000; ++i) expectAllTypesSameAsStream(randomToken(random));
}

// Every kind of double, spelled as printf spells it with every precision and
// in both notations, reads back to the bits the stream gives.
TEST(NumberExtraction, RandomDoublesInEverySpellingAsTheStreamTakesThem) {
  std::mt19937_64 random(7);
  char text[64];
  for (int i = 0; i < 40000; ++i) {
    double value = std::bit_cast<double>(random());
    if (i % 4 == 0) value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 100);
    const int precision = static_cast<int>(random() % 19);
    const char* format = i % 3 == 0 ? "%.*e" : (i % 3 == 1 ? "%.*g" : "%.*f");
    if (std::fabs(value) > 1e30 && format[3] == 'f') format = "%.*e";  // keep %f spellings short
    std::snprintf(text, sizeof text, format, precision, value);
    expectSameAsStream<double>(text);
  }
}

}  // namespace
}  // namespace vendrel
