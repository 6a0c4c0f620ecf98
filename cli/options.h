#pragma once
// The command line of one verb: a table of the options it accepts, parsed
// into values and positional arguments.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vendrel::cli {

struct OptionUsage {
  std::string_view name;       // "--every"
  std::string_view shortName;  // "-n", or empty
  std::string_view valueName;  // "E"; empty for a flag
  std::string_view help;
};

struct VerbUsage {
  std::string_view name;
  std::string_view synopsis;  // positional part, e.g. "FILE"
  std::string_view summary;
  std::span<const OptionUsage> options;
};

// Several verbs share rows (the picture options, say): a verb's table is its
// own rows followed by the shared ones.
template <std::size_t N, std::size_t M>
constexpr std::array<OptionUsage, N + M> joinOptions(const OptionUsage (&own)[N], const OptionUsage (&shared)[M]) {
  std::array<OptionUsage, N + M> rows{};
  std::copy(own, own + N, rows.begin());
  std::copy(shared, shared + M, rows.begin() + N);
  return rows;
}

class ParsedArgs {
 public:
  std::vector<std::string> positional;

  bool has(std::string_view name) const { return values_.count(std::string(name)) != 0; }
  // The last value given for an option, if any.
  std::optional<std::string> value(std::string_view name) const;
  // Every value given for a repeatable option, in command-line order.
  std::vector<std::string> values(std::string_view name) const;

  void add(std::string_view name, std::string value) { values_[std::string(name)].push_back(std::move(value)); }

 private:
  std::map<std::string, std::vector<std::string>> values_;
};

// Parses args (after the verb). On error returns nullopt and sets `error`.
std::optional<ParsedArgs> parseArgs(const VerbUsage& verb, std::span<const std::string> args,
                                    std::string& error);

// The help text of one verb, built from its table.
std::string verbHelp(const VerbUsage& verb);

// The value of -n/--iterations: `fallback` when it is absent, nullopt when it
// is not a whole number from 0 to 2^64 - 1.
std::optional<std::uint64_t> iterationCount(const ParsedArgs& args, std::uint64_t fallback);
inline constexpr std::string_view kIterationCountProblem =
    "-n needs a whole number of iterations from 0 to 18446744073709551615";

// Strict number parsing for option values: the whole text must be the number.
std::optional<long long> parseInteger(std::string_view text);
std::optional<double> parseReal(std::string_view text);
// Digits only: no sign, no blanks.
std::optional<std::uint64_t> parseWholeNumber(std::string_view text);

}  // namespace vendrel::cli
