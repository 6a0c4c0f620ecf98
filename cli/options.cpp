/*
 * Parses a verb's arguments against its option table and renders that table as help text; it also
 * holds the number parsers the verbs share. parseArgs stores every occurrence of an option under
 * its long name, in the order given. ParsedArgs::value therefore yields the last occurrence and
 * values yields all of them. Any unknown or malformed option fails the whole parse, and the reason
 * is left in error.
 */
#include "cli/options.h"

#include <charconv>
#include <cmath>

namespace vendrel::cli {

std::optional<std::string> ParsedArgs::value(std::string_view name) const {
  const auto it = values_.find(std::string(name));
  // A flag is stored with an empty string, so value() returns "" for it rather than nullopt.
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::vector<std::string> ParsedArgs::values(std::string_view name) const {
  const auto it = values_.find(std::string(name));
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

namespace {
const OptionUsage* findOption(const VerbUsage& verb, std::string_view arg) {
  for (const OptionUsage& option : verb.options) {
    // A short name is compared only when the option has one, so an empty shortName never matches.
    if (arg == option.name || (!option.shortName.empty() && arg == option.shortName)) return &option;
  }
  return nullptr;
}
}  // namespace

std::optional<ParsedArgs> parseArgs(const VerbUsage& verb, std::span<const std::string> args,
                                    std::string& error) {
  ParsedArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" (standard output), "--" and anything not starting with '-' are positional. "--"
    // does not end option parsing, so options after it are still read.
    if (arg.size() < 2 || arg[0] != '-' || arg == "--") {
      parsed.positional.push_back(arg);
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string> inlineValue;
    // Only long options take an inline value. "--nodes=5" splits into "--nodes" and "5", while
    // "-n=5" is looked up whole and reported as unknown.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = std::string_view(arg).substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const OptionUsage* option = findOption(verb, name);
    if (option == nullptr) {
      error = "unknown option '" + std::string(name) + "' for '" + std::string(verb.name) + "'";
      return std::nullopt;
    }
    if (option->valueName.empty()) {
      if (inlineValue) {
        error = "option '" + std::string(option->name) + "' takes no value";
        return std::nullopt;
      }
      // A repeated flag is stored once for each time it appears.
      parsed.add(option->name, "");
      continue;
    }
    if (inlineValue) {
      parsed.add(option->name, *inlineValue);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value even when it starts with '-', so "--seed -h" makes
      // "-h" the seed text.
      parsed.add(option->name, args[++i]);
    } else {
      // The message names the option as it was typed, for example "-n" rather than "--nodes".
      error = "option '" + std::string(name) + "' needs a value (" + std::string(option->valueName) + ")";
      return std::nullopt;
    }
  }
  return parsed;
}

std::string verbHelp(const VerbUsage& verb) {
  std::string text = "vendrel " + std::string(verb.name) + " " + std::string(verb.synopsis) +
                     (verb.options.empty() ? "" : " [options]") + "\n  " + std::string(verb.summary) + "\n";
  for (const OptionUsage& option : verb.options) {
    std::string left = "    ";
    if (!option.shortName.empty()) left += std::string(option.shortName) + ", ";
    left += option.name;
    if (!option.valueName.empty()) left += " " + std::string(option.valueName);
    // The option column is padded to 30 characters. A longer entry is kept whole and followed by
    // one space.
    if (left.size() < 30) left.resize(30, ' ');
    text += left + " " + std::string(option.help) + "\n";
  }
  return text;
}

std::optional<std::uint64_t> iterationCount(const ParsedArgs& args, std::uint64_t fallback) {
  const auto text = args.value("--iterations");
  // An absent option gives the fallback. One that is present but malformed gives nullopt, so the
  // caller can report it.
  if (!text) return fallback;
  return parseWholeNumber(*text);
}

std::optional<long long> parseInteger(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Rejects empty text, trailing characters such as "12x" and values out of range. from_chars
  // accepts no leading '+' or spaces.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> parseWholeNumber(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Works like parseInteger, but unsigned: "-1" fails, and so does anything above 2^64-1.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> parseReal(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Text that parses to infinity or NaN, such as "inf", is also rejected.
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace vendrel::cli
