#pragma once
// Commands by number, and the chain of objects a command is offered to.
//
// Each object that handles commands keeps a table from command id to a
// handler and, optionally, an update handler that decides whether the command
// may be chosen now. A command travels along a route (the active view, its
// document, the child frame, the main frame, the application) and the first
// object with a handler takes it. The update is found the same way, first
// among update handlers along the whole route; a command that some object
// handles but nobody updates is enabled, and one that nobody handles is
// disabled.

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "app/command_ui.h"

namespace vendrel {

class CommandTable {
 public:
  using Handler = std::function<void()>;
  using UpdateHandler = std::function<void(CommandUI&)>;

  void on(int id, Handler handler, UpdateHandler update = {});
  void onUpdate(int id, UpdateHandler update);

  const Handler* handler(int id) const;
  const UpdateHandler* updateHandler(int id) const;

 private:
  struct Entry {
    Handler handler;
    UpdateHandler update;
  };
  std::map<int, Entry> entries_;
};

// An object with a command table. Handlers capture the object itself, so it
// stays where it was built.
class CommandTarget {
 public:
  CommandTarget() = default;
  virtual ~CommandTarget() = default;
  CommandTarget(const CommandTarget&) = delete;
  CommandTarget& operator=(const CommandTarget&) = delete;

  const CommandTable& commandTable() const { return commands_; }

 protected:
  CommandTable& commands() { return commands_; }

 private:
  CommandTable commands_;
};

class CommandRoute {
 public:
  // Targets in the order a command is offered to them; nulls are skipped.
  CommandRoute(std::initializer_list<CommandTarget*> targets);

  // The command's state, or nothing when no target handles it.
  std::optional<CommandUI> query(int id) const;
  // The state a menu item shows: disabled when no target handles it.
  CommandUI state(int id) const;
  // Runs the handler when the command is enabled now; false otherwise. The
  // handler may destroy its own target (closing a document does): nothing
  // of the route is touched after it returns.
  bool dispatch(int id) const;

 private:
  std::vector<CommandTarget*> targets_;
};

}  // namespace vendrel
