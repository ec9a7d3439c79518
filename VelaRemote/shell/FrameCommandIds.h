// The command identifiers of the main frame: its ribbon elements, menus and
// context menus, the looks, and the window, pane and timer identifiers of the
// frame. They are the program's own numbers; the ribbon description in
// resources names the same ones.
#pragma once

namespace frame_ids {

// --- looks --------------------------------------------------------------------------
inline constexpr int ID_VIEW_APPLOOK_WIN_2000 = 205;
// The looks run from 205 to 210 and go on at 215, so a test for the whole range would also accept
// 211 to 214, which name no look here.
inline constexpr int ID_VIEW_APPLOOK_OFF_XP = 206;
inline constexpr int ID_VIEW_APPLOOK_WIN_XP = 207;
inline constexpr int ID_VIEW_APPLOOK_OFF_2003 = 208;
inline constexpr int ID_VIEW_APPLOOK_VS_2005 = 209;
inline constexpr int ID_VIEW_APPLOOK_VS_2008 = 210;
inline constexpr int ID_VIEW_APPLOOK_OFF_2007_BLUE = 215;
inline constexpr int ID_VIEW_APPLOOK_OFF_2007_BLACK = 216;
inline constexpr int ID_VIEW_APPLOOK_OFF_2007_SILVER = 217;
inline constexpr int ID_VIEW_APPLOOK_OFF_2007_AQUA = 218;
inline constexpr int ID_VIEW_APPLOOK_WINDOWS_7 = 219;
// An alias, not a number of its own: it follows the look it names, and a switch over the looks
// must not list both.
inline constexpr int kDefaultLook = ID_VIEW_APPLOOK_VS_2008;

// This command and the looks above have small numbers that lie among the window identifiers at the
// end (120 to 409). A new window or pane has to keep clear of them as well.
inline constexpr int ID_WINDOW_MANAGER = 131;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int IDC_RIBBON_MAIN = 32912;

// --- Main function -----------------------------------------------------------------
inline constexpr int ID_MODAL_REFRESH = 32783;
// The numbers follow neither the order of the ribbon nor a run without gaps. Before adding one,
// look for it in the whole list, since a number used twice would make two commands one to a
// handler bound by identifier.
inline constexpr int ID_MODAL_CLEAR = 32787;
inline constexpr int ID_QUICK_MODAL_ROW = 32855;
inline constexpr int ID_QUICK_MODAL_COL = 32857;
inline constexpr int IDC_QUICK_MODAL = 32859;
inline constexpr int ID_MODAL_SAVE = 32785;
inline constexpr int ID_MODAL_AUTO_SAVE = 32786;
// The four groups are consecutive, 32778 to 32781, so the distance from the first gives a group's
// place from 0 to 3. Keep them together if one is ever renumbered.
inline constexpr int ID_SCREEN_GROUP1 = 32778;
inline constexpr int ID_SCREEN_GROUP2 = 32779;
inline constexpr int ID_SCREEN_GROUP3 = 32780;
inline constexpr int ID_SCREEN_GROUP4 = 32781;
inline constexpr int ID_SCREEN_MATRIX_MODE = 32879;
// The four checks are consecutive as well, 32874 to 32877, but the matrix mode above them stands
// apart at 32879.
inline constexpr int ID_CHECK_SHOW_BG_PIC = 32874;
inline constexpr int ID_CHECK_SCR_SHOW_SNAPSHOT = 32875;
inline constexpr int ID_CHECK_LEFT_SCREEN = 32876;
inline constexpr int ID_CHECK_RIGHT_SCREEN = 32877;
inline constexpr int ID_VIEW_ZOOMIN = 32775;
inline constexpr int ID_VIEW_ZOOMOUT = 32777;
// "Stop OSD" carries no command of its own: an identifier outside every other
// range, never enabled.
inline constexpr int ID_STOP_OSD_UNUSED = 32999;

// --- Background manage ---------------------------------------------------------------
inline constexpr int ID_BACKGROUND_BEGINEDIT = 32803;
inline constexpr int ID_BACKGROUND_ENDEDIT = 32804;
// Cancel lies far from the begin and end commands it belongs with, so the background commands
// cannot be tested as one range.
inline constexpr int ID_BACKGROUND_CANCEL = 32936;
inline constexpr int ID_BACKGROUND_ADDPIC = 32805;
inline constexpr int ID_BACKGROUND_CLEARPIC = 32806;

// --- Subtitle manage -------------------------------------------------------------------
inline constexpr int ID_TEXT_BEGINEDIT = 32807;
inline constexpr int ID_TEXT_ENDEDIT = 32808;
inline constexpr int ID_TEXT_IMPORT = 32809;
inline constexpr int ID_TEXT_CLEAR = 32810;
inline constexpr int ID_TEXT_EDITTEXT = 32811;
// 32812 is skipped between the text command and the font; the caption commands from here to the
// speed have further gaps after 32818 and 32824.
inline constexpr int ID_TEXT_FONT = 32813;
inline constexpr int ID_TEXT_FONTSIZE = 32814;
inline constexpr int ID_TEXT_COLOR = 32815;
inline constexpr int ID_TEXT_BACKGROUND_COLOR = 32816;
inline constexpr int ID_TEXT_SCROLL_LEFT_ONTOP = 32817;
inline constexpr int ID_TEXT_SCROLL_LEFT_BOTTOM = 32818;
inline constexpr int ID_TEXT_SCROLL_UP = 32822;
inline constexpr int ID_TEXT_BG_INC = 32823;
inline constexpr int ID_TEXT_BG_DEC = 32824;
inline constexpr int ID_TEXT_SCROLL_SPEED = 32826;

// --- Maintenance -------------------------------------------------------------------------
inline constexpr int ID_SETTING_SCREEN = 32782;
inline constexpr int ID_SETTING_DECODER = 32795;
inline constexpr int ID_SETTING_ENCODER = 32924;
inline constexpr int ID_COM_SETTING = 32918;
inline constexpr int ID_CAP_DISPLAY = 32788;
// This and the size below belong to a control rather than a button: the control itself gets
// another window identifier, and this number is what it raises as a command.
inline constexpr int IDC_CAP_FONT_NAME = 32860;
inline constexpr int ID_CAP_COLOR = 32863;
// The larger and smaller steps come before the colour in number, though the colour is listed
// first.
inline constexpr int ID_CAP_FONTSIZE_INC = 32861;
inline constexpr int ID_CAP_FONTSIZE_DEC = 32862;
// On and off are not neighbours, 32937 and 32893, so neither can be worked out from the other.
inline constexpr int ID_BUTTON_TURNON_DISPLAY = 32937;
inline constexpr int ID_BUTTON_TURNOFF_DISPLAY = 32893;
inline constexpr int ID_SETTING_SCR_POWER = 32794;
inline constexpr int ID_BUTTON_RUNTIME_INFO = 32889;
inline constexpr int ID_BUTTON_DEVICE_STATUS = 32890;
inline constexpr int ID_BUTTON_DEBUG = 32891;
inline constexpr int ID_BUTTON_EDIT_EDID = 32948;

// --- System ---------------------------------------------------------------------------------
inline constexpr int ID_DEV_CONNECT = 32771;
inline constexpr int ID_DEV_DISCONNECT = 32772;
// The power entry and its on and off commands are consecutive, 32882 to 32884.
inline constexpr int ID_DEV_POWER_CTRL = 32882;
inline constexpr int ID_DEV_POWER_ON = 32883;
inline constexpr int ID_DEV_POWER_OFF = 32884;
inline constexpr int ID_USER_MANAGEMENT = 32904;
inline constexpr int ID_BUTTON_USER_MANAGE = 32938;
inline constexpr int ID_BUTTON_CHANGE_USER = 32939;
inline constexpr int ID_SETTING_PASSWORD = 32797;
// The spelling is part of the name that other code uses, so a change here has to be made at each
// use as well.
inline constexpr int ID_SEETING_LANGUAGE = 32798;
// One identifier a language, and the two are neighbours: 32920 and 32921.
inline constexpr int ID_LANGUAGE_CHNSIMPLE = 32920;
inline constexpr int ID_LANGUAGE_ENGLISH = 32921;
inline constexpr int ID_REMOVE_ALL_SETTING = 32802;

// --- commands no ribbon element carries -----------------------------------------------------
inline constexpr int ID_SERVER_ADDRESS = 32946;
inline constexpr int ID_SUBFRAME_SETTING = 32947;

// --- context menus of the drawing view --------------------------------------------------------
inline constexpr int ID_WINDOW_ATTRIBUTE = 32845;
inline constexpr int ID_IMAGE_ATTRIBUTE = 32856;

// --- windows of the frame -----------------------------------------------------------------------
inline constexpr int kStatusPaneId = 120;
inline constexpr int kProgressBarId = 121;
inline constexpr int kOutlookBarId = 185;
// A width, not an identifier, although it stands among them.
inline constexpr int kOutlookBarWidth = 250;
inline constexpr int kPreviewPaneId = 133;
inline constexpr int kOutputPaneId = 149;
inline constexpr int kPropertiesPaneId = 150;
inline constexpr int kVideoViewerId = 407;
inline constexpr int kModalViewerId = 408;
inline constexpr int kIpCamViewerId = 409;

// --- timers of the frame ---------------------------------------------------------------------------
inline constexpr int kInputPollTimer = 1;
inline constexpr int kKeepAliveTimer = 2;
inline constexpr int kAutoSaveTimer = 4;
inline constexpr int kInputPollMs = 5000;
// The keep-alive and the automatic save have the same period of three seconds but are timers of
// their own, so one can be changed or stopped without the other.
inline constexpr int kKeepAliveMs = 3000;
inline constexpr int kAutoSaveMs = 3000;

}  // namespace frame_ids
