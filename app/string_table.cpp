/*
 * Serves the program's strings from a compile-time table sorted by id and searched by binary
 * search. Every recent-file id shares one prompt without a table entry. commandPrompt splits a
 * string at its first newline into the message-pane text and the tooltip, and formatMessage fills
 * the %1 and %2 places of dialog messages.
 */
#include "app/string_table.h"

#include <algorithm>
#include <iterator>

#include "app/command_ids.h"

namespace vendrel {

namespace {

// The texts are string literals, so the views handed out by loadString stay valid for the whole
// run.
struct StringEntry {
  int id;
  std::string_view text;
};

// Sorted by id. The program's own commands that were there from the start
// have no message, only a tooltip that names the command and its key.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Vendrelapp"},
    {IDR_VENDRELATYPE, "\nVendrela\nVendrela\n\n\nVendrelapp.Document\nVendrela Document"},
    {ID_RUN_GO, "\nGo (Space)"},
    {ID_RUN_STOP, "\nStop (Space)"},
    {ID_RUN_STEP, "\nStep (.)"},
    {ID_VIEW_ZOOMIN, "\nZoom In (Ctrl++)"},
    {ID_VIEW_ZOOMOUT, "\nZoom Out (Ctrl+-)"},
    {ID_VIEW_SHOWSIGNALS, "\nShow Signals"},
    {ID_VIEW_SHOWSIGNALVALUES, "\nShow Signal Values"},
    {ID_VIEW_ZOOMFIT, "Show the whole network\nZoom to Fit (F)"},
    {ID_FILE_REVERT, "Read the network again from its file, as it was opened\nRevert"},
    {ID_FILE_EXPORTPICTURE, "Write the picture of the active window as a PNG or SVG file\nExport Picture"},
    {ID_VIEW_INSPECTOR, "Show or hide the values of the node under the pointer\nNode Inspector"},
    {ID_TOOLS_STOPANIMATION, "Close the animation file after its last complete frame\nStop Animation"},
    {ID_RUN_RUNFOR, "Run a number of iterations, then stop\nRun For"},
    {ID_RUN_SPEED, "Limit the iterations per second, to watch the network as it goes\nSpeed: iterations per second"},
    {ID_EDIT_MODE, "Select, move, place, turn and link nodes with the mouse\nEdit Mode (E)"},
    {ID_EDIT_TURNRIGHT, "Turn the selected nodes a quarter clockwise about their centres\nTurn Right (R)"},
    {ID_EDIT_TURNLEFT, "Turn the selected nodes a quarter anticlockwise about their centres\nTurn Left (Shift+R)"},
    {ID_VIEW_SHOWLINKS, "Draw the links between ports as thin lines\nShow Links"},
    {ID_VIEW_PALETTE, "Show or hide the kinds to place\nPalette"},
    {IDS_APP_TITLE, "Vendrelapp"},
    {IDS_IDLE_MESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_EDIT_CLEAR, "Remove the selected nodes and their links\nDelete (Del)"},
    {ID_EDIT_COPY, "Copy the selection to the clipboard as script lines\nCopy (Ctrl+C)"},
    {ID_EDIT_CUT, "Cut the selection and put it on the clipboard as script lines\nCut (Ctrl+X)"},
    {ID_EDIT_PASTE, "Paste script lines from the clipboard at the pointer\nPaste (Ctrl+V)"},
    {ID_EDIT_UNDO, "Undo the last edit\nUndo (Ctrl+Z)"},
    {ID_EDIT_REDO, "Redo the edit last undone\nRedo (Ctrl+Y)"},
    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_APP_ABOUT, "Display program information, version number and build\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {IDS_PARSE_INT, "Please enter an integer."},
    {IDS_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
};

// The table is searched with lower_bound, so an entry added out of id order fails the build
// instead of making lookups miss.
static_assert(std::ranges::is_sorted(kStrings, {}, &StringEntry::id), "kStrings is searched by id");

constexpr std::string_view kRecentFilePrompt = "Open this document";

}  // namespace

std::string_view loadString(int id) {
  // Checked before the search, so every id of the recent-file range gets this prompt even though
  // none is in the table.
  if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) return kRecentFilePrompt;
  // lower_bound gives the first entry whose id is not below the asked one; it is a match only when
  // equal, and any other id gets an empty view.
  const auto it = std::ranges::lower_bound(kStrings, id, {}, &StringEntry::id);
  return it != std::end(kStrings) && it->id == id ? it->text : std::string_view{};
}

Prompt commandPrompt(int id) {
  const std::string_view text = loadString(id);
  // Splits only at the first newline: "\nGo (Space)" gives an empty message and the tooltip "Go
  // (Space)", and a text with further newlines keeps them in the tooltip part. A text without a
  // newline, such as the idle text "Ready", becomes the message with an empty tooltip.
  const std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) return {text, {}};
  return {text.substr(0, newline), text.substr(newline + 1)};
}

// Scans the pattern once and copies it character by character. Only % followed by 1 or 2 is
// replaced; any other %, or a % at the very end, is copied as it is. Inserted text is not scanned
// again, so a % inside it stays. Example: "between %1 and %2" with "1" and "9" gives "between 1
// and 9".
std::string formatMessage(std::string_view pattern, std::string_view first, std::string_view second) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      out += pattern[i + 1] == '1' ? first : second;
      // Skips the digit just consumed with the %.
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace vendrel
