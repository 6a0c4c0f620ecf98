#pragma once
// What an update handler tells the shell about one command: whether it may be
// chosen now and whether it carries a check mark. The desktop program copies
// this onto its menu items and toolbar buttons.

namespace vendrel {

struct CommandUI {
  bool enabled = true;
  bool checked = false;
  bool checkable = false;  // the handler gave a check state at all

  void Enable(bool on = true) { enabled = on; }
  void SetCheck(bool on = true) {
    checked = on;
    checkable = true;
  }
};

}  // namespace vendrel
