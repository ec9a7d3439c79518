// The sweep of every entry point of the program: one row per entry of the
// program's inventory (EntryPoints.h), saying how the sweep segment reaches it
// and what it then checks, or why it is not swept there. The shell's tests
// compare the rows with the inventory: an entry without its row, or a row
// without its entry, fails them.
#pragma once

#include <span>

namespace entry_sweep {

enum class Sweep {
  kHere,         // the sweep segment reaches it through the X server's input and checks `effect`
  kElsewhere,    // another segment reaches it through the same input; `note` names it
  kNothingToDo,  // nothing to do here; `note` says why
  kNotYet,       // not swept yet; `note` says what it waits for
};

// What reaching the entry must do.
enum class Effect {
  kNone,
  kRequest,     // `what` reaches the controller, with `members` ("Name=value", ';' between them)
  kDialog,      // a dialog titled `what` (a file chooser: "wxFileDialog") opens; it is cancelled
  kMessage,     // a message box holding `what` opens; it is answered No (or closed)
  kCategories,  // the ribbon shows the categories `what` (',' between them)
  kZoom,        // the wall's drawing grows (`what` "in") or shrinks ("out")
  kProfile,     // the program's settings file holds `what` ("key=value")
  kSelection,   // the drawing of the wall shows `what` ("all", "none") of its windows selected
  kPane,        // the window of id `what` (a pane, a page, a viewer's tree or list) shows
  kDrawings,    // the view shows `what` ("more", "fewer") drawings of the group's screens
  kEmptied,     // the drawing of the wall, which showed shapes (windows, pictures), shows none
  kLogIn,       // the log-in dialog opens; logged in through it again, the main window comes back
  kProperty,    // the properties pane's grid shows an entry holding `what`
  kPreview,     // the preview pane shows the source named `what`
  kRestarted,   // the program starts again in its log-in dialog; logged in, the ribbon shows the categories `what`
  kColour,      // GTK's colour chooser opens; its palette's first colour chosen, `what` reaches the controller with
                // its member `members` the colour the button then shows ("RRGGBB")
  kLiveVideo,   // the drawing of the wall `what`: "moves" (the encoder's live picture on it) or is "still"
  kWakeUp,      // the wake-up datagram for the controller's hardware address reaches port 7 of the broadcast address
  kChecks,      // the modal viewer's list shows `what` ("all", "none") of its modals checked
  kReordered,   // the properties pane's grid shows the rows it showed before in another order
  kSwapped,     // two windows of the wall show each other's sources, on the drawing and at the controller
  kClipboard,   // a message box saying so opens and is answered; the clipboard holds the output pane's line chosen
                // (`what` "chosen") or all its lines (`what` "all"), each ending in CR LF
  kCleared,     // the output pane's list shown, which held lines, holds none
  kHidden,      // the window of id `what` (a pane) hides
  kGroupsOpen,  // every group of the properties pane's grid shows open, the one the precondition closed among them
  kDefaults,    // `what` reaches the controller with `members`, and the input's brightness, which showed another
                // value before, shows the member's value in the grid
};

// What must hold before the entry is reached; the segment brings it about.
enum class Before {
  kNothing,
  kBackgroundEdit,   // the background pictures are being edited
  kCaptionEdit,      // the captions are being edited
  kCaptionSelected,  // the captions are being edited, the wall's own chosen on the drawing
  kWindowSelected,   // the wall holds two windows or more, the one on top of those in view selected
  kConnected,        // connected; the entry disconnects, and the segment connects again after it
  kChinese,          // the program speaks Chinese
  kViewClosed,       // the group's view is closed by the close button on its tab
  kBroadcastHeard,   // the namespace's loopback carries broadcasts, and the segment listens for the wake-up
  kInputProperties,  // the properties pane shows the input HDMI 1's, by its menu's Image attribute
  kWallEmpty,        // the wall holds no window: the ribbon's Clear pressed
  kGroupClosed,      // as kInputProperties, a group of the grid closed by a click on its button
  kOutputLines,   // the output pane's "Error" tab shown by a click on it, holding the lines the controller's refusals
                  // of Refresh wrote, its first line chosen by a click
  kOutputHidden,  // the output pane hidden by its list's menu (Hide)
};

struct Row {
  const char* place;  // as the inventory names it
  const char* label;
  int command;
  Sweep sweep;
  const char* note = "";
  Effect effect = Effect::kNone;
  const char* what = "";
  const char* members = "";
  Before before = Before::kNothing;
  // For a switch: what reaching it a second time must do instead, in place of
  // `members` (a request) or `what` (the settings file); empty: reached once.
  const char* again = "";
};

std::span<const Row> Rows();

// The ribbon's categories, in their order, when no edit is on.
inline constexpr char kFiveCategories[] = "Main function,Background manage,Subtitle manage,Maintenance,System";

}  // namespace entry_sweep
