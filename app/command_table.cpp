/*
 * Stores each target's handlers by command id and walks a route of targets to find a command's
 * state and to run it. query searches the whole route for an update handler before falling back to
 * any plain handler. So an update registered on a later target still governs a handler on an
 * earlier one. dispatch checks state first, then copies and runs the first handler it finds.
 */
#include "app/command_table.h"

namespace vendrel {

void CommandTable::on(int id, Handler handler, UpdateHandler update) {
  // Replaces any existing entry whole, so calling on after onUpdate for the same id drops that
  // earlier update.
  entries_[id] = Entry{std::move(handler), std::move(update)};
}

void CommandTable::onUpdate(int id, UpdateHandler update) { entries_[id].update = std::move(update); }

const CommandTable::Handler* CommandTable::handler(int id) const {
  const auto it = entries_.find(id);
  return it != entries_.end() && it->second.handler ? &it->second.handler : nullptr;
}

const CommandTable::UpdateHandler* CommandTable::updateHandler(int id) const {
  const auto it = entries_.find(id);
  return it != entries_.end() && it->second.update ? &it->second.update : nullptr;
}

CommandRoute::CommandRoute(std::initializer_list<CommandTarget*> targets) {
  for (CommandTarget* t : targets) {
    if (t != nullptr) targets_.push_back(t);
  }
}

std::optional<CommandUI> CommandRoute::query(int id) const {
  for (const CommandTarget* t : targets_) {
    if (const auto* update = t->commandTable().updateHandler(id)) {
      CommandUI ui;
      (*update)(ui);
      return ui;
    }
  }
  for (const CommandTarget* t : targets_) {
    // Handled but never updated: the default CommandUI, which is enabled and unchecked.
    if (t->commandTable().handler(id) != nullptr) return CommandUI{};
  }
  return std::nullopt;
}

CommandUI CommandRoute::state(int id) const {
  return query(id).value_or(CommandUI{.enabled = false});
}

bool CommandRoute::dispatch(int id) const {
  // A command may have been disabled since its menu was drawn, and
  // accelerators never look at menus: ask again before running it.
  if (!state(id).enabled) return false;
  for (const CommandTarget* t : targets_) {
    if (const auto* handler = t->commandTable().handler(id)) {
      const CommandTable::Handler run = *handler;  // outlives a target the handler destroys
      run();
      return true;
    }
  }
  return false;
}

}  // namespace vendrel
