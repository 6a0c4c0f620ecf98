#pragma once
// The menu bars, the accelerator table and the toolbar's buttons, as data the
// desktop program builds its widgets from. Texts carry their "&" mnemonics
// and, after a tab, the accelerator text shown at the right of the item.

#include <span>
#include <string_view>

#include "app/command_ids.h"

namespace vendrel {

struct MenuItem {
  std::string_view text;  // empty for a separator
  int id = ID_SEPARATOR;
  bool greyed = false;  // drawn disabled until its handler says otherwise
  std::span<const MenuItem> submenu{};  // the items of a popup of its own, if any
};

struct MenuPopup {
  std::string_view text;
  std::span<const MenuItem> items;
};

// The menu bar of IDR_MAINFRAME (no document window) or IDR_VENDRELATYPE (a
// document window is active); empty for any other id.
std::span<const MenuPopup> menuBar(int resourceId);

struct Accelerator {
  std::string_view keys;  // "Ctrl+N", "Shift+Del", "F6", ...
  int id = ID_SEPARATOR;
};

// One table for all windows.
std::span<const Accelerator> acceleratorTable();

// Toolbar buttons from left to right; ID_SEPARATOR marks a gap. ID_RUN_SPEED
// is a box that chooses the speed limit (the items of the Speed submenu).
std::span<const int> toolbarButtons();

}  // namespace vendrel
