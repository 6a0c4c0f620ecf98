/*
 * Holds the menus, accelerators and toolbar as constant tables of command ids and hands them out
 * as spans. menuBar picks a bar by resource id: the short one when no document is open, the full
 * one when a document is open.
 */
#include "app/menu_resources.h"

namespace vendrel {

namespace {

// All fields are left at their defaults; the tables place it wherever a separator line goes.
constexpr MenuItem kSeparator{};

// File menu with no document open: only commands that need no document, so it has no Close, Save
// As or Revert.
constexpr MenuItem kMainFile[] = {
    {"&New\tCtrl+N", ID_FILE_NEW},
    {"&Open...\tCtrl+O", ID_FILE_OPEN},
    kSeparator,
    {"Recent File", ID_FILE_MRU_FILE1, true},
    kSeparator,
    {"E&xit", ID_APP_EXIT},
};
// The whole View menu when no document is open; kDocView lists the same two items again rather
// than reusing this array.
constexpr MenuItem kBars[] = {
    {"&Toolbar", ID_VIEW_TOOLBAR},
    {"&Status Bar", ID_VIEW_STATUS_BAR},
};
// The one item array that both menu bars share.
constexpr MenuItem kHelp[] = {{"&About Vendrelapp...", ID_APP_ABOUT}};

constexpr MenuPopup kMainFrameMenu[] = {
    {"&File", kMainFile},
    {"&View", kBars},
    {"&Help", kHelp},
};

// Save has no item here: Ctrl+S in kAccelerators is its only way in, while Save As is also on the
// toolbar.
constexpr MenuItem kDocFile[] = {
    {"&New\tCtrl+N", ID_FILE_NEW},
    {"&Open...\tCtrl+O", ID_FILE_OPEN},
    {"&Close", ID_FILE_CLOSE},
    {"Save &As...", ID_FILE_SAVE_AS},
    {"&Revert", ID_FILE_REVERT},
    kSeparator,
    {"&Export Picture...", ID_FILE_EXPORTPICTURE},
    {"&Print...\tCtrl+P", ID_FILE_PRINT},
    {"Print Pre&view...", ID_FILE_PRINT_PREVIEW},
    kSeparator,
    {"Recent File", ID_FILE_MRU_FILE1, true},
    kSeparator,
    {"E&xit", ID_APP_EXIT},
};
// The text after a tab only shows a key; for every item here, kAccelerators below holds the
// matching binding.
constexpr MenuItem kDocEdit[] = {
    {"&Undo\tCtrl+Z", ID_EDIT_UNDO},
    {"&Redo\tCtrl+Y", ID_EDIT_REDO},
    kSeparator,
    {"Cu&t\tCtrl+X", ID_EDIT_CUT},
    {"&Copy\tCtrl+C", ID_EDIT_COPY},
    {"&Paste\tCtrl+V", ID_EDIT_PASTE},
    {"&Delete\tDel", ID_EDIT_CLEAR},
    kSeparator,
    {"Turn &Right\tR", ID_EDIT_TURNRIGHT},
    {"Turn &Left\tShift+R", ID_EDIT_TURNLEFT},
    kSeparator,
    {"&Edit Mode\tE", ID_EDIT_MODE},
    kSeparator,
    {"Apply changes...", ID_EDIT_APPLYCHANGES},
};
constexpr MenuItem kDocView[] = {
    {"&Zoom In...", ID_VIEW_ZOOMIN},
    {"Z&oom Out...", ID_VIEW_ZOOMOUT},
    {"Zoom to &Fit\tF", ID_VIEW_ZOOMFIT},
    kSeparator,
    {"Show Signals", ID_VIEW_SHOWSIGNALS},
    {"Show Signal Values", ID_VIEW_SHOWSIGNALVALUES},
    {"Show &Links", ID_VIEW_SHOWLINKS},
    kSeparator,
    {"&Toolbar", ID_VIEW_TOOLBAR},
    {"&Status Bar", ID_VIEW_STATUS_BAR},
    {"Node &Inspector", ID_VIEW_INSPECTOR},
    {"&Palette", ID_VIEW_PALETTE},
};
// In the order of SpeedLimit::kChoices.
constexpr MenuItem kSpeed[] = {
    {"&Full speed", speedCommand(0)},    {"&1 per second", speedCommand(1)},  {"&2 per second", speedCommand(2)},
    {"&5 per second", speedCommand(3)},  {"1&0 per second", speedCommand(4)}, {"&30 per second", speedCommand(5)},
    {"100 per second", speedCommand(6)}, {"1000 per second", speedCommand(7)},
};
// Go and Stop both show Space, which kAccelerators binds to ID_RUN_GOSTOP rather than to either
// one; the Speed entry carries kSpeed as its submenu under ID_RUN_SPEED.
constexpr MenuItem kDocRun[] = {
    {"&Go...\tSpace", ID_RUN_GO},
    {"&Stop...\tSpace", ID_RUN_STOP},
    {"S&tep\t.", ID_RUN_STEP},
    kSeparator,
    {"S&peed", ID_RUN_SPEED, false, kSpeed},
    {"&Run For...", ID_RUN_RUNFOR},
};
constexpr MenuItem kDocTools[] = {
    {"&Animation...", ID_TOOLS_ANIMATION},
    {"Stop A&nimation", ID_TOOLS_STOPANIMATION},
};
constexpr MenuItem kDocWindow[] = {
    {"&New Window", ID_WINDOW_NEW},
    {"&Cascade", ID_WINDOW_CASCADE},
    {"&Tile", ID_WINDOW_TILE_HORZ},
    {"&Arrange Icons", ID_WINDOW_ARRANGE},
};

constexpr MenuPopup kDocumentMenu[] = {
    {"&File", kDocFile}, {"&Edit", kDocEdit},     {"&View", kDocView}, {"&Run", kDocRun},
    {"&Tools", kDocTools}, {"&Window", kDocWindow}, {"&Help", kHelp},
};

// Several keys may map to one command, as Ctrl+Z and Alt+Backspace both undo; E, R, F and "." are
// bound without any modifier.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},         {"Ctrl+O", ID_FILE_OPEN},         {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},       {"Ctrl+Z", ID_EDIT_UNDO},         {"Alt+Backspace", ID_EDIT_UNDO},
    {"Ctrl+X", ID_EDIT_CUT},         {"Shift+Del", ID_EDIT_CUT},       {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+Ins", ID_EDIT_COPY},      {"Ctrl+V", ID_EDIT_PASTE},        {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},            {"Shift+F6", ID_PREV_PANE},
    // Finding one's way and running, on the active network.
    {"Ctrl++", ID_VIEW_ZOOMIN},      {"Ctrl+=", ID_VIEW_ZOOMIN},       {"Ctrl+-", ID_VIEW_ZOOMOUT},
    {"F", ID_VIEW_ZOOMFIT},          {"Space", ID_RUN_GOSTOP},         {".", ID_RUN_STEP},
    {"F10", ID_RUN_STEP},
    // Editing.
    {"Ctrl+Y", ID_EDIT_REDO},        {"Ctrl+Shift+Z", ID_EDIT_REDO},   {"Del", ID_EDIT_CLEAR},
    {"E", ID_EDIT_MODE},             {"R", ID_EDIT_TURNRIGHT},         {"Shift+R", ID_EDIT_TURNLEFT},
};

// Each ID_SEPARATOR entry marks a gap between button groups rather than a button; ID_RUN_SPEED
// stands for the speed box.
constexpr int kToolbar[] = {
    ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_SEPARATOR, ID_APP_ABOUT, ID_SEPARATOR,
    ID_VIEW_ZOOMIN, ID_VIEW_ZOOMOUT, ID_VIEW_ZOOMFIT, ID_SEPARATOR, ID_RUN_GO, ID_RUN_STOP,
    ID_RUN_STEP, ID_RUN_SPEED, ID_SEPARATOR, ID_VIEW_SHOWSIGNALS, ID_VIEW_SHOWSIGNALVALUES, ID_SEPARATOR,
    ID_EDIT_MODE,
};

}  // namespace

// Example: menuBar(IDR_VENDRELATYPE) returns the seven popups from File to Help; any unknown id
// gives an empty span.
std::span<const MenuPopup> menuBar(int resourceId) {
  if (resourceId == IDR_MAINFRAME) return kMainFrameMenu;
  if (resourceId == IDR_VENDRELATYPE) return kDocumentMenu;
  return {};
}

std::span<const Accelerator> acceleratorTable() { return kAccelerators; }

std::span<const int> toolbarButtons() { return kToolbar; }

}  // namespace vendrel
