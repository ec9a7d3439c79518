/*
 * Accounts for the entries of the operator's interface, from ribbon buttons, menus and keys to
 * mouse gestures and pane tools, as one constant table. A row either states what using the entry
 * must bring about, names the test segment that already uses it, or gives the reason why there is
 * nothing to use. The short status names and the segment names defined first feed the table, and a
 * single accessor hands it out as a read-only view. The order of the rows is part of the data,
 * because an entry used early can change what a later one finds.
 */
#include "EntrySweep.h"

namespace entry_sweep {
namespace {

// Marks an entry that the sweep uses itself. Such a row leaves the fifth column empty and goes on
// with an Effect and the text to look for, so "About" (57664) has Effect::kDialog and "About
// VLRemote". A row changed to this status needs that effect, and also a Before value if the entry
// works only from a certain state, as Delete in the wall view needs Before::kWindowSelected. The
// alias lets the table write the bare name, while Effect and Before stay qualified.
constexpr Sweep kHere = Sweep::kHere;
// Marks an entry that another segment reaches, so the fifth column holds that segment's name and
// the row ends there, with no effect to check. The theme entry 210, for example, just points at
// kTheRoad. The name is a plain string that the compiler does not tie to a test: if a segment is
// renamed or stops using the entry, the constant or the row must be changed by hand, or the table
// claims coverage that is gone.
constexpr Sweep kElsewhere = Sweep::kElsewhere;
// Marks an entry with no result to check, and here the fifth column is a sentence giving the
// reason instead of a segment name. The reasons differ: Group2 is a disabled button, the template
// of 48 windows is left out of the wall's menu, Escape is handed on to a view with no use for it,
// and Save finds every change already applied. If the program starts to act on such an entry, its
// reason becomes false and the row needs another status.
constexpr Sweep kNothingToDo = Sweep::kNothingToDo;
constexpr Sweep kNotYet = Sweep::kNotYet;

// The segments that reach an entry through the same input as an operator.
constexpr char kTheRoad[] = "OperatorDay.TheRoad";
// Covers four rows: Refresh (32783) and Clear (32787) under Window control, and Connect (32771)
// and Disconnect (32772) under System. It is the one segment here outside the OperatorDay suite,
// so a rename there leaves the other names alone. This Clear is a different command from the
// caption's Clear (32810), which the sweep uses itself and checks by the ClearOsdText request.
constexpr char kDemonstration[] = "TheDemonstration.RecallsRoundsReconnectsAsRunShStagesIt";
// Stands for six rows in four places: Row, Colu and Quickly window on the ribbon, Zoom out in the
// View group, the title bar's Close, and the drag of a tree item from the video inputs to the
// wall. Two of these have a twin that the sweep uses itself: Zoom in (32775) must zoom "in", and
// the drag of a list item must send ChangeVideo with ScreenGroup=1. Dropping this segment would
// leave just one half of each pair covered.
constexpr char kWindowsByHand[] = "OperatorDay.WindowsByHand";
// Joins entries from two places: Save modal (32785) on the ribbon, and Round time (32837) and
// Round (32838) among the group management tools. The neighbours are used by the sweep itself.
// Auto save (32786), for one, must write AutoSave=1 to the profile and then AutoSave=0, which
// covers both positions of the switch.
constexpr char kModals[] = "OperatorDay.ModalsSavedRecalledAndRoundedByTheTimer";
// Covers the start and end of both edit modes, background (32803, 32804) and subtitle (32807,
// 32808), together with Add picture (32805) and the caption's Size (32814). The other entries of
// those ribbon pages are the sweep's own, and they need the mode or the selection set up first:
// Cancel starts from Before::kBackgroundEdit, Font from Before::kCaptionSelected and Import from
// Before::kCaptionEdit.
constexpr char kCaptions[] = "OperatorDay.CaptionsAndBackground";
// Serves a single row, Screen set (32782). The other three buttons of that ribbon group, Decoder,
// Encoder and COM set, are used by the sweep and recognised by the titles of their dialogs.
// Without this segment the row would need the status kHere and an effect of its own.
constexpr char kScreenSettings[] = "OperatorDay.RenameTheScreenGroupInTheScreenSettings";
// Carries more rows than any other segment, eighteen: three title bar buttons, the drag of a
// window by its edge or corner, eight items of the window menu and six of the screen menu. Clear
// screen counts twice with the same number, 32847, because each menu is a separate way to it.
// Image attribute (32856) also stands in two menus, but only the window menu's belongs here: on an
// input of the source viewer the sweep uses it and expects the properties of "HDMI 1".
constexpr char kWallMenus[] = "OperatorDay.WallMenusAndButtons";
// Serves one row, Image preview (32848) in the source viewer's menu. The camera menu's Preview is
// another command, 32926, which the sweep uses itself and checks through Effect::kPreview with the
// name "Door". The two similar names do not clash, because the enumerator is always written with
// its Effect qualifier.
constexpr char kPreview[] = "OperatorDay.PreviewAnInputAndSeeItMove";

// One reason shared by Group2, Group3 and Group4 (32779 to 32781), so the three rows cannot drift
// apart in wording. Group1 (32778) is the exception: the sweep uses it with the view closed first
// and expects more drawings. The compiler joins the two literals into one string, and the space
// that ends the first keeps "buttons" and "of" apart.
constexpr char kFirstGroupOnly[] =
    "the program loads screen group 1 alone from any controller: the window manager keeps one group, so the buttons "
    "of groups 2 to 4 stay disabled";

// The columns are place, label, number, status and segment or reason, then for the sweep's own
// rows effect, expected text, detail, starting state and the outcome of switching back. They are
// positional, so Matrix model must spell out Before::kNothing to reach "Control=MatOff" after
// "Control=MatOn". Semicolons separate several expected fields. Numbers do not identify a row:
// 57634 occurs three times, gestures have 0, and the roll speeds use gallery places 0 to 3. Place
// and label together do. Before moving a row, check its neighbours: the camera's Delete expects
// just the question, and Preview after it still needs "Door".
constexpr Row kRows[] = {
    {"Beside the tabs", "Theme > Visual Studio 2008(&V)", 210, kElsewhere, kTheRoad},
    {"Beside the tabs", "Theme > Office 2007 (Blue)(&B)", 215, kElsewhere, kTheRoad},
    {"Beside the tabs", "Theme > Office 2007 (Black)(&L)", 216, kHere, "", Effect::kProfile, "ApplicationLook=216"},
    {"Beside the tabs", "Theme > Office 2007 (Silver)(&S)", 217, kHere, "", Effect::kProfile, "ApplicationLook=217"},
    {"Beside the tabs", "Theme > Office 2007 (Aqua)(&A)", 218, kHere, "", Effect::kProfile, "ApplicationLook=218"},
    {"Beside the tabs", "Theme > Windows 7(&D)", 219, kHere, "", Effect::kProfile, "ApplicationLook=219"},
    {"Beside the tabs", "About", 57664, kHere, "", Effect::kDialog, "About VLRemote"},
    {"Ribbon: Main function > Window control", "Refresh", 32783, kElsewhere, kDemonstration},
    {"Ribbon: Main function > Window control", "Clear", 32787, kElsewhere, kDemonstration},
    {"Ribbon: Main function > Window control", "Row", 32855, kElsewhere, kWindowsByHand},
    {"Ribbon: Main function > Window control", "Colu", 32857, kElsewhere, kWindowsByHand},
    {"Ribbon: Main function > Window control", "Quickly window", 32859, kElsewhere, kWindowsByHand},
    {"Ribbon: Main function > Window control", "Save modal", 32785, kElsewhere, kModals},
    {"Ribbon: Main function > Window control", "Auto save", 32786, kHere, "", Effect::kProfile, "AutoSave=1", "",
     Before::kNothing, "AutoSave=0"},
    {"Ribbon: Main function > Screen group", "Group1", 32778, kHere, "", Effect::kDrawings, "more", "",
     Before::kViewClosed},
    {"Ribbon: Main function > Screen group", "Group2", 32779, kNothingToDo, kFirstGroupOnly},
    {"Ribbon: Main function > Screen group", "Group3", 32780, kNothingToDo, kFirstGroupOnly},
    {"Ribbon: Main function > Screen group", "Group4", 32781, kNothingToDo, kFirstGroupOnly},
    {"Ribbon: Main function > Screen group", "Matrix model", 32879, kHere, "", Effect::kRequest, "ScreenCtrl",
     "Control=MatOn", Before::kNothing, "Control=MatOff"},
    {"Ribbon: Main function > Screen group", "Show image", 32874, kHere, "", Effect::kRequest, "ScreenCtrl",
     "Control=BgOn", Before::kNothing, "Control=BgOff"},
    // The sweep serves the screen group's encoder a moving clip.
    {"Ribbon: Main function > Screen group", "Back picture", 32875, kHere, "", Effect::kLiveVideo, "moves", "",
     Before::kNothing, "still"},
    {"Ribbon: Main function > Screen group", "Stop OSD", 32999, kNothingToDo,
     "never enabled: the button carries no command of its own"},
    // The sweep gives the group a right screen beside the demonstration's left one.
    {"Ribbon: Main function > Screen group", "Left screen", 32876, kHere, "", Effect::kDrawings, "more", "",
     Before::kNothing, "fewer"},
    {"Ribbon: Main function > Screen group", "Right screen", 32877, kHere, "", Effect::kDrawings, "more", "",
     Before::kNothing, "fewer"},
    {"Ribbon: Main function > View", "Zoom in", 32775, kHere, "", Effect::kZoom, "in"},
    {"Ribbon: Main function > View", "Zoom out", 32777, kElsewhere, kWindowsByHand},
    {"Ribbon: Background manage > Switch", "Start edit", 32803, kElsewhere, kCaptions},
    {"Ribbon: Background manage > Switch", "End edit", 32804, kElsewhere, kCaptions},
    {"Ribbon: Background manage > Switch", "Cancel", 32936, kHere, "", Effect::kCategories, kFiveCategories, "",
     Before::kBackgroundEdit},
    {"Ribbon: Background manage > Picture", "Add picture", 32805, kElsewhere, kCaptions},
    // The sweep stages a background picture; Cancel brings it back.
    {"Ribbon: Background manage > Picture", "Clear picture", 32806, kHere, "", Effect::kEmptied, "", "",
     Before::kBackgroundEdit},
    {"Ribbon: Subtitle manage > Switch", "Start edit", 32807, kElsewhere, kCaptions},
    {"Ribbon: Subtitle manage > Switch", "End edit", 32808, kElsewhere, kCaptions},
    {"Ribbon: Subtitle manage > Attribute", "Edit text", 32811, kHere, "", Effect::kDialog, "Edit subtitle content", "",
     Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Attribute", "Font", 32813, kHere, "", Effect::kRequest, "SetOsdText", "Name=Welcome",
     Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Attribute", "Size", 32814, kElsewhere, kCaptions},
    {"Ribbon: Subtitle manage > Attribute", "Colour", 32815, kHere, "", Effect::kColour, "SetOsdText", "TextColor",
     Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Attribute", "Background colour", 32816, kHere, "", Effect::kColour, "SetOsdText",
     "BgColor", Before::kCaptionSelected},
    // The wall's caption scrolls left at the top: first to the bottom, then up, then back.
    {"Ribbon: Subtitle manage > Attribute", "Scroll left at bottom", 32818, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;ScrollDir=2", Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Attribute", "Scroll up", 32822, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;ScrollDir=3", Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Attribute", "Scroll left on top", 32817, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;ScrollDir=0", Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Attribute", "Background alpha up", 32823, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;Alpha=8", Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Attribute", "Background alpha down", 32824, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;Alpha=0", Before::kCaptionSelected},
    // The gallery's pictures by place; the controller counts the speeds from 1.
    {"Ribbon: Subtitle manage > Roll speed", "滚动速度 > Still", 0, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;ScrollSpeed=1", Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Roll speed", "滚动速度 > Slow", 1, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;ScrollSpeed=2", Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Roll speed", "滚动速度 > Medium", 2, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;ScrollSpeed=3", Before::kCaptionSelected},
    {"Ribbon: Subtitle manage > Roll speed", "滚动速度 > Fast", 3, kHere, "", Effect::kRequest, "SetOsdText",
     "Name=Welcome;ScrollSpeed=4", Before::kCaptionSelected},
    // Cleared last: the rows above need the wall's caption.
    {"Ribbon: Subtitle manage > Control", "Import", 32809, kHere, "", Effect::kDialog, "wxFileDialog", "",
     Before::kCaptionEdit},
    {"Ribbon: Subtitle manage > Control", "Clear", 32810, kHere, "", Effect::kRequest, "ClearOsdText", "",
     Before::kCaptionEdit},
    {"Ribbon: Maintenance > Set", "Screen set", 32782, kElsewhere, kScreenSettings},
    {"Ribbon: Maintenance > Set", "Decoder", 32795, kHere, "", Effect::kDialog, "Decoder set"},
    {"Ribbon: Maintenance > Set", "Encoder", 32924, kHere, "", Effect::kDialog, "Encoder set"},
    {"Ribbon: Maintenance > Set", "COM set", 32918, kHere, "", Effect::kDialog, "COM set"},
    {"Ribbon: Maintenance > Signal name", "Show switch", 32788, kHere, "", Effect::kRequest, "CaptionCtrl",
     "Control=Hide", Before::kNothing, "Control=Show"},
    {"Ribbon: Maintenance > Signal name", "Font", 32860, kHere, "", Effect::kRequest, "CaptionCtrl", "Control=SetFont"},
    {"Ribbon: Maintenance > Signal name", "Colour", 32863, kHere, "", Effect::kColour, "CaptionCtrl", "Color"},
    {"Ribbon: Maintenance > Signal name", "Size up", 32861, kHere, "", Effect::kRequest, "CaptionCtrl",
     "Control=IncSize"},
    {"Ribbon: Maintenance > Signal name", "Size down", 32862, kHere, "", Effect::kRequest, "CaptionCtrl",
     "Control=DecSize"},
    {"Ribbon: Maintenance > Screen switch", "Open", 32937, kHere, "", Effect::kRequest, "ScreenCtrl", "Control=On"},
    {"Ribbon: Maintenance > Screen switch", "Close", 32893, kHere, "", Effect::kRequest, "ScreenCtrl", "Control=Off"},
    {"Ribbon: Maintenance > Screen switch", "Switch command", 32794, kHere, "", Effect::kDialog,
     "Screen control command"},
    {"Ribbon: Maintenance > Advanced setting", "Run info", 32889, kHere, "", Effect::kPane, "149", "",
     Before::kOutputHidden},
    {"Ribbon: Maintenance > Advanced setting", "Device status", 32890, kNothingToDo,
     "never enabled: the controller has no device status to show"},
    {"Ribbon: Maintenance > Advanced setting", "Advance diagnostic", 32891, kHere, "", Effect::kDialog, "Debugger"},
    {"Ribbon: Maintenance > Advanced setting", "Modify EDID", 32948, kHere, "", Effect::kDialog, "EDID set"},
    {"Ribbon: System > Connect", "Connect", 32771, kElsewhere, kDemonstration},
    {"Ribbon: System > Connect", "Disconnect", 32772, kElsewhere, kDemonstration},
    // The demonstration's controller is not in the FTP mode: the wake-up is the broadcast datagram.
    {"Ribbon: System > Connect", "Power control > Power on", 32883, kHere, "", Effect::kWakeUp, "", "",
     Before::kBroadcastHeard},
    {"Ribbon: System > Connect", "Power control > Power off", 32884, kHere, "", Effect::kRequest, "ShutDown", "",
     Before::kConnected},
    {"Ribbon: System > User", "User manage > User manage", 32938, kHere, "", Effect::kDialog, "User management"},
    {"Ribbon: System > User", "User manage > Change user", 32939, kHere, "", Effect::kLogIn},
    {"Ribbon: System > User", "User manage > Modify passsword", 32797, kHere, "", Effect::kDialog, "Modify password"},
    {"Ribbon: System > User", "Language > 简体中文", 32920, kElsewhere, kTheRoad},
    {"Ribbon: System > User", "Language > English", 32921, kHere, "", Effect::kRestarted, kFiveCategories, "",
     Before::kChinese},
    {"Ribbon: System > User", "Restore factory defaults", 32802, kHere, "", Effect::kMessage,
     "Restore factory Settings will delete"},

    {"Keys: wall view", "Escape", 0, kNothingToDo,
     "the view hands Escape on to the main view, which has no use for it"},
    {"Keys: wall view", "Delete", 0, kHere, "", Effect::kRequest, "CloseWindow", "", Before::kWindowSelected},
    {"Keys: wall view", "Ctrl+A", 0, kHere, "", Effect::kSelection, "all", "", Before::kWindowSelected},

    // The wall view's own gestures. The title bar's restore button says "Undo" in English.
    {"Mouse: wall view", "Title bar > Undo", 0, kElsewhere, kWallMenus},
    {"Mouse: wall view", "Title bar > Enlarge", 0, kElsewhere, kWallMenus},
    {"Mouse: wall view", "Title bar > Full screen", 0, kElsewhere, kWallMenus},
    {"Mouse: wall view", "Title bar > Close", 0, kElsewhere, kWindowsByHand},
    {"Mouse: wall view", "Double click on a window", 0, kElsewhere, kTheRoad},
    {"Mouse: wall view", "Drag of a window by its middle", 0, kElsewhere, kTheRoad},
    {"Mouse: wall view", "Drag of a window by an edge or a corner", 0, kElsewhere, kWallMenus},
    // A window of the input chosen in the source tree, where the band was dragged out.
    {"Mouse: wall view", "Drag from an empty place", 0, kHere, "", Effect::kRequest, "NewWindow",
     "WindowName=Lobby SDI 2", Before::kWallEmpty},
    {"Mouse: wall view", "Right drag from a window onto another", 0, kHere, "", Effect::kSwapped, "", "",
     Before::kWindowSelected},

    // The wall's window menu, on a window of the drawing.
    {"Menu: Window popup menu", "Move up", 32841, kElsewhere, kWallMenus},
    {"Menu: Window popup menu", "Move down", 32842, kElsewhere, kWallMenus},
    {"Menu: Window popup menu", "Front", 32843, kElsewhere, kWallMenus},
    {"Menu: Window popup menu", "Back", 32844, kElsewhere, kWallMenus},
    {"Menu: Window popup menu", "Window attribute", 32845, kElsewhere, kWallMenus},
    {"Menu: Window popup menu", "Image attribute", 32856, kElsewhere, kWallMenus},
    {"Menu: Window popup menu", "Change video source", 32909, kElsewhere, kWallMenus},
    {"Menu: Window popup menu", "Clear screen", 32847, kElsewhere, kWallMenus},
    // The source viewer's menu on an input.
    {"Menu: Video source popup menu", "Image attribute", 32856, kHere, "", Effect::kProperty, "HDMI 1"},
    {"Menu: Video source popup menu", "Image preview", 32848, kElsewhere, kPreview},
    // The wall's screen menu, on the wall outside its windows.
    {"Menu: Screen popup menu", "Quick template > One screen", 32849, kElsewhere, kWallMenus},
    {"Menu: Screen popup menu", "Quick template > Four screens", 32850, kElsewhere, kWallMenus},
    {"Menu: Screen popup menu", "Quick template > Nine screens", 32851, kElsewhere, kWallMenus},
    {"Menu: Screen popup menu", "Quick template > Sixteen screens", 32853, kElsewhere, kWallMenus},
    {"Menu: Screen popup menu", "Quick template > Forty eight screes", 32943, kNothingToDo,
     "the wall's screen menu leaves the templates of 48 and 60 windows out"},
    {"Menu: Screen popup menu", "Quick template > Sixty screens", 32942, kNothingToDo,
     "the wall's screen menu leaves the templates of 48 and 60 windows out"},
    {"Menu: Screen popup menu", "Adjust brightness", 32854, kElsewhere, kWallMenus},
    {"Menu: Screen popup menu", "Clear screen", 32847, kElsewhere, kWallMenus},
    // The camera viewer's menu on a camera.
    {"Menu: IPCAM_POPUP", "Edit", 361, kHere, "", Effect::kDialog, "Modify IPCamera"},
    {"Menu: IPCAM_POPUP", "Delete", 357, kHere, "", Effect::kMessage, "Sure delete camera [Door]"},
    {"Menu: IPCAM_POPUP", "Preview", 32926, kHere, "", Effect::kPreview, "Door"},
    // The source viewer's menu on a combined video.
    {"Menu: COMBVI_POPUP", "Edit", 32901, kNothingToDo,
     "the source viewer's menu on a combined video holds Delete alone: editing one has nothing to do in the viewer"},
    {"Menu: COMBVI_POPUP", "Delete", 32902, kHere, "", Effect::kMessage, "Sure delete combine signal: Stage"},
    // The modal viewer's menu on a group of modals.
    {"Menu: MODAL_GROUP", "Edit", 32908, kHere, "", Effect::kDialog, "Modal group attribute"},
    {"Menu: MODAL_GROUP", "Add new group", 32914, kHere, "", Effect::kDialog, "Modal group attribute"},
    {"Menu: MODAL_GROUP", "Delete", 32916, kHere, "", Effect::kMessage, "Sure delete modal groups?"},
    // The main view's menu, on the grey around the drawings.
    {"Menu: Edit", "Cu&t", 57635, kNothingToDo,
     "the main view holds nothing to cut, copy or paste: no command handles it"},
    {"Menu: Edit", "&Copy", 57634, kNothingToDo,
     "the main view holds nothing to cut, copy or paste: no command handles it"},
    {"Menu: Edit", "&Paste", 57637, kNothingToDo,
     "the main view holds nothing to cut, copy or paste: no command handles it"},
    // The output pane's list menu and its shortcuts, on the lines the controller's refusals wrote; Clear empties the
    // list, so it comes last of those.
    {"Menu: Output", "Copy select rows(&C)", 57634, kHere, "", Effect::kClipboard, "chosen", "", Before::kOutputLines},
    {"Keys: Output", "Ctrl+C", 57634, kHere, "", Effect::kClipboard, "chosen", "", Before::kOutputLines},
    {"Menu: Output", "Copy all(&A)", 32911, kHere, "", Effect::kClipboard, "all", "", Before::kOutputLines},
    {"Keys: Output", "Ctrl+A", 32911, kHere, "", Effect::kClipboard, "all", "", Before::kOutputLines},
    {"Menu: Output", "Clear(&R)", 57632, kHere, "", Effect::kCleared, "", "", Before::kOutputLines},
    {"Menu: Output", "Hide(&H)", 149, kHere, "", Effect::kHidden, "149"},

    // The outlook bar's buttons, each page shown from another.
    {"Outlook bar", "Net video source", 409, kHere, "", Effect::kPane, "409"},
    {"Outlook bar", "Video input source", 407, kHere, "", Effect::kPane, "407"},
    {"Outlook bar", "Group management", 408, kHere, "", Effect::kPane, "408"},
    // The tools above the viewers, each on its page of the outlook bar.
    {"Tools: Video input source", "List", 32832, kHere, "", Effect::kPane, "1015"},
    {"Tools: Video input source", "Tree", 32831, kHere, "", Effect::kPane, "1012"},
    {"Tools: Group management", "List", 239, kHere, "", Effect::kPane, "1046"},
    {"Tools: Group management", "Select all", 32835, kHere, "", Effect::kChecks, "all", "", Before::kNothing, "none"},
    // Asked with none checked, and answered No.
    {"Tools: Group management", "Delete", 32836, kHere, "", Effect::kMessage, "Sure delete the modals selected?"},
    {"Tools: Group management", "Round time", 32837, kElsewhere, kModals},
    {"Tools: Group management", "Round", 32838, kElsewhere, kModals},
    {"Tools: Group management", "Tree", 238, kHere, "", Effect::kPane, "1047"},
    {"Tools: Net video source", "Add", 356, kHere, "", Effect::kDialog, "Add IP camera"},
    // On the camera chosen in the tree, asked and answered No.
    {"Tools: Net video source", "Delete", 357, kHere, "", Effect::kMessage, "Sure delete camera [Door]"},
    // The controller searches at once (in the FTP mode a dialog asks for a user first) and says what it found.
    {"Tools: Net video source", "Find", 358, kHere, "", Effect::kMessage, "The camera search is done"},
    // The properties pane's tools.
    {"Tools: Attribute", "Expand", 156, kHere, "", Effect::kGroupsOpen, "", "", Before::kGroupClosed},
    // By name, then back to the order the page gives them.
    {"Tools: Attribute", "Sort", 152, kHere, "", Effect::kReordered, "", "", Before::kInputProperties, "back"},
    // An HDMI input's picture values go back to the fixed defaults, whatever they were (the demonstration's are 50):
    // nothing needs to be typed into the grid first.
    {"Tools: Attribute", "Undo", 154, kHere, "", Effect::kDefaults, "SetViProperty",
     "Bright=128;Contrast=128;Hue=0;Sat=128", Before::kInputProperties},
    {"Tools: Attribute", "Save", 155, kNothingToDo,
     "every change in the grid is applied as it is made: Save has nothing left to save"},
    // A viewer's item double-clicked opens a window of it on the wall; dragged, it goes into the window it is dropped
    // on.
    {"Double click: Video input source", "tree item", 0, kHere, "", Effect::kRequest, "NewWindow",
     "WindowName=Lobby SDI 1"},
    {"Double click: Video input source", "list item", 0, kHere, "", Effect::kRequest, "NewWindow",
     "WindowName=Lobby SDI 2"},
    {"Double click: Net video source", "tree item", 0, kHere, "", Effect::kRequest, "NewWindow", "WindowName=Door"},
    {"Drag: Video input source to the wall", "tree item", 0, kElsewhere, kWindowsByHand},
    {"Drag: Video input source to the wall", "list item", 0, kHere, "", Effect::kRequest, "ChangeVideo",
     "ScreenGroup=1", Before::kWindowSelected},
    {"Drag: Net video source to the wall", "tree item", 0, kHere, "", Effect::kRequest, "ChangeVideo", "ScreenGroup=1",
     Before::kWindowSelected},
};

}  // namespace

// Gives other files their way to the table, which is local to this one. The span copies nothing
// and takes its length from the array, so a new row is included without a count to update. The
// array is constant and lives as long as the program, so a caller may keep the span or a reference
// to a row, and a given index means the same row on every call. Results of a run have to be kept
// elsewhere, since the rows cannot be written to.
std::span<const Row> Rows() { return kRows; }

}  // namespace entry_sweep
