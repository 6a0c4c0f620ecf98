#pragma once
// The program's strings by id: titles, the idle text of the message pane,
// dialog field messages and the prompts of commands. A prompt has two parts
// separated by a newline: what the message pane says while the item is under
// the pointer, and the toolbar button's tooltip.

#include <string>
#include <string_view>

namespace vendrel {

// Empty when the id has no string.
std::string_view loadString(int id);

struct Prompt {
  std::string_view message;
  std::string_view tooltip;
};

// The command's prompt; both parts empty for commands without one.
Prompt commandPrompt(int id);

// Replaces %1 and %2 in `pattern`.
std::string formatMessage(std::string_view pattern, std::string_view first, std::string_view second);

}  // namespace vendrel
