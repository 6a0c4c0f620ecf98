#pragma once
// Command, resource and control identifiers. The values are those the
// program's resources have always used; menus, accelerators, the toolbar and
// the string table refer to commands by them.

#include <cstddef>

namespace vendrel {

inline constexpr int ID_SEPARATOR = 0;  // a separator in menus and the toolbar

// The program's own commands.
inline constexpr int ID_RUN_GO = 32771;
inline constexpr int ID_RUN_STOP = 32772;
inline constexpr int ID_RUN_STEP = 32773;
inline constexpr int ID_VIEW_ZOOMIN = 32776;
inline constexpr int ID_VIEW_ZOOMOUT = 32777;
inline constexpr int ID_TOOLS_ANIMATION = 32782;
inline constexpr int ID_VIEW_SHOWSIGNALS = 32783;
inline constexpr int ID_VIEW_SHOWSIGNALVALUES = 32784;
inline constexpr int ID_EDIT_APPLYCHANGES = 32787;
inline constexpr int ID_VIEW_ZOOMFIT = 32790;
inline constexpr int ID_RUN_GOSTOP = 32791;  // Space: Go while parked, Stop while running
inline constexpr int ID_FILE_REVERT = 32792;
inline constexpr int ID_FILE_EXPORTPICTURE = 32793;
inline constexpr int ID_VIEW_INSPECTOR = 32794;
inline constexpr int ID_TOOLS_STOPANIMATION = 32795;
inline constexpr int ID_RUN_RUNFOR = 32796;
inline constexpr int ID_RUN_SPEED = 32797;  // the Speed submenu and the toolbar's speed box
// One per speed limit, in the order of SpeedLimit::kChoices (app/speed_limit.h).
inline constexpr int ID_RUN_SPEED_FIRST = 32800;
inline constexpr int ID_RUN_SPEED_LAST = 32815;
inline constexpr int speedCommand(std::size_t choice) { return ID_RUN_SPEED_FIRST + static_cast<int>(choice); }
inline constexpr std::size_t kSpeedCommandCount = ID_RUN_SPEED_LAST - ID_RUN_SPEED_FIRST + 1;
inline constexpr int ID_EDIT_MODE = 32820;
inline constexpr int ID_EDIT_TURNRIGHT = 32821;  // R: a quarter turn clockwise
inline constexpr int ID_EDIT_TURNLEFT = 32822;   // Shift+R: a quarter turn back
inline constexpr int ID_VIEW_SHOWLINKS = 32823;
inline constexpr int ID_VIEW_PALETTE = 32824;

// The shell's standard commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631;  // room for 16 entries; 4 are used
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_WINDOW_NEW = 57648;
inline constexpr int ID_WINDOW_ARRANGE = 57649;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// Resources.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDR_MAINFRAME = 128;     // menu without a document, accelerators, toolbar, icon, title
inline constexpr int IDR_VENDRELATYPE = 129;  // menu with a document, document icon, template string
inline constexpr int IDD_ANIMATION = 130;

// Dialog controls.
inline constexpr int IDC_ANIM_FILE = 1000;
inline constexpr int IDC_BROWSE = 1001;
inline constexpr int IDC_PRODUCE_ANIM = 1002;
inline constexpr int IDC_BUILD = 1003;
inline constexpr int IDC_ITERATIONS = 1004;

// Strings that are not command prompts.
inline constexpr int IDS_APP_TITLE = 57344;
inline constexpr int IDS_IDLE_MESSAGE = 57345;
inline constexpr int IDS_PARSE_INT = 61712;
inline constexpr int IDS_PARSE_INT_RANGE = 61713;

inline constexpr int kRecentFileCount = 4;
inline constexpr int kMaxRunFor = 1'000'000'000;  // iterations one Run For may ask for
inline constexpr int kBuildNumber = 6;

}  // namespace vendrel
