// The wall, its windows and screens: refresh and clear, new windows for
// sources and cameras, the window and screen menus, matrix mode and the
// background switch.
#include <cstring>

#include "CCardManager.h"
#include "CIpCamManager.h"
#include "CWindowManager.h"
#include "FrameCommands.h"
#include "LibraryRecords.h"
#include "ShellServices.h"

namespace {

// The group goes out counted from 0, as the window manager counts it; the Vela_ calls below take g
// + 1 instead.
void PostLayoutChanged(int g) { Shell().PostMainFrameNotify({MFN_LAYOUT_CHANGED, std::int64_t{g}}); }

// A window record naming a controller source (Type 1).
S_WINDOW_PARA SourceWindowRecord(SOURCE_ID source, const std::wstring& name, int windowId, const ShapeRect& rect) {
  S_WINDOW_PARA record;
  // Zeroed first, so that a field not set below reaches the controller as zero and not as whatever
  // the stack held.
  std::memset(&record, 0, sizeof record);
  record.Type = 1;
  record.VideoId = static_cast<int>(source);
  SetFieldText(record.VideoName, name);
  SetFieldText(record.WindowName, name);
  record.WindowId = windowId;
  // The rectangle goes out as four edges, left, top, right, bottom, not as a corner with a size.
  record.WindowRect[0] = rect.left;
  record.WindowRect[1] = rect.top;
  record.WindowRect[2] = rect.right;
  record.WindowRect[3] = rect.bottom;
  return record;
}

// Every drawing view of the main view drawn again.
void RedrawViews(CommandMainView& view) {
  // The same three kinds that UploadSnapshot walks; a kind without a drawing view is passed over.
  for (int kind : {0, 2, 3}) {
    if (CommandDrawView* draw = view.DrawView(kind)) draw->Redraw();
  }
}

}  // namespace

// The controller refreshes first, and the window list is read back from it only if it agreed and
// this user may use the group. A refusal leaves the drawing as it was and goes to the error log.
void FrameCommands::RefreshWall() {
  if (!RequireConnection()) return;
  WaitCursor wait;
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  if (Vela_RefreshModal(g + 1, 0) != 1) {
    PostErrorLogLine(LastFailureReason());
  } else if (MayUseScreenGroup(wall_.windows, g)) {
    // The drawing shows what the wall shows now.
    wall_.windows.LoadWindowList(g);
    RedrawViews(*view);
  }
  // Reached after a refusal too, so the group is marked as changed whichever branch ran.
  host_.SetLayoutChanged(g);
}

// The controller is asked before anything changes here: if the windows were dropped first and it
// then refused, the drawing would be empty while the wall still showed them.
void FrameCommands::ClearWall() {
  if (!RequireConnection()) return;
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  if (Vela_CloseVelaWindow(g + 1, -1, -1, 0) != 1) {
    // The wall keeps its windows, and so does the drawing.
    PostErrorLogLine(LastFailureReason());
    return;
  }
  // The -1 stands where QuickWindow passes one screen kind, which is why the views of each kind
  // are redrawn and not just the active one.
  wall_.windows.ClearWindows(g, -1);
  RedrawViews(*view);
  PostLayoutChanged(g);
}

// Opens one window in the given rectangle or, without one, in the selected cell; with neither,
// nothing happens. Unlike ClearWall, this adds the shape here first, because the window manager's
// limit decides whether the controller is asked at all.
void FrameCommands::NewWindow(CommandDrawView& view, SOURCE_ID source, const std::wstring& name, int width, int height,
                              const std::optional<ShapeRect>& given) {
  if (!ControllerTakesCommands()) return;
  ShapeRect rect;
  if (given) {
    rect = *given;
  } else if (!view.GetSelectedCellRect(rect)) {
    return;
  }
  const int g = view.ScreenGroup();
  const int k = view.ViewKind();
  const int category = CategoryOf(view);
  // The shape and the controller's record must carry the same identifier: ChangeSource later names
  // the window to the controller by the one it reads from the selected shape.
  int id = 1;
  wall_.windows.GetFreeShapeId(g, k, category, id);
  // A window refused at a display's window limit (the window manager says so in
  // the output pane) is not opened on the wall either.
  if (!wall_.windows.AddWindow(g, k, category, id, SourceWindowShape(source, name, rect, width, height))) return;
  Vela_NewVelaWindow(g + 1, k, SourceWindowRecord(source, name, id, rect), 0);
  // The selection moves on so that the next window opened without a rectangle takes another cell.
  // Background and caption editing leave the selection alone.
  if (!view.IsBackgroundEdit() && !view.IsCaptionEdit()) view.SelectNextCell();
  PostLayoutChanged(g);
}

// The card manager supplies the name and video size; a source it cannot name opens no window. The
// connection is checked in NewWindow.
void FrameCommands::NewWindowForSource(SOURCE_ID source, const std::optional<ShapeRect>& rect) {
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  std::wstring name;
  int width = 0, height = 0, cardSource = 0;
  if (!wall_.cards.GetVideoName(source, name, width, height, cardSource)) return;
  NewWindow(*view, source, name, width, height, rect);
}

void FrameCommands::NewWindowForCamera(const IP_CAM_PARA& camera, const std::optional<ShapeRect>& rect) {
  if (!RequireConnection()) return;
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  // A camera brings its own name and picture size, so the card manager is not asked; its
  // identifier serves as the source's.
  NewWindow(*view, static_cast<SOURCE_ID>(camera.Id), FieldText(camera.Name), camera.Width, camera.Height, rect);
}

void FrameCommands::NewWindowFromOutlook(const ShapeRect& rect) {
  if (!host_.ActiveDrawView()) return;
  switch (host_.ActiveOutlookPage()) {
    case OutlookPage::kVideoSources: NewWindowForSource(static_cast<SOURCE_ID>(host_.SelectedSource()), rect); break;
    case OutlookPage::kCameras: {
      const int id = host_.SelectedCamera();
      IP_CAM_PARA camera;
      // An entry of the camera page that the camera list does not hold is tried as an ordinary
      // source with the same number.
      if (wall_.cameras.FindCamera(id, camera)) {
        NewWindowForCamera(camera, rect);
      } else {
        NewWindowForSource(static_cast<SOURCE_ID>(id), rect);
      }
      break;
    }
    default: break;
  }
}

// Gives the selected window another source while its rectangle and identifier stay. The selection
// is read after the dialog closes, so the window changed is the one selected then.
void FrameCommands::ChangeSource() {
  WaitCursor wait;
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view || view->IsBackgroundEdit() || view->IsCaptionEdit()) return;
  const std::optional<std::vector<SOURCE_ID>> chosen = host_.ChooseSources(true);
  if (!chosen) return;
  if (!RequireConnection()) return;
  ShapeRect rect;
  int oldSource = -1, windowId = -1;
  if (!view->GetSelectedWindow(rect, oldSource, windowId) || chosen->empty()) return;
  // Only the first chosen source counts, as one window shows one source; an empty choice has
  // already returned above.
  const SOURCE_ID source = chosen->front();
  std::wstring name;
  int width = 0, height = 0, cardSource = 0;
  if (!wall_.cards.GetVideoName(source, name, width, height, cardSource)) return;
  view->SetSelectedWindow(rect, static_cast<int>(source), name);
  const int g = view->ScreenGroup();
  Vela_ChangeVideo(g + 1, view->ViewKind(), SourceWindowRecord(source, name, windowId, rect), 0);
  PostLayoutChanged(g);
}

// QuickTemplate changes the shapes, tells the controller and posts the layout change; what is left
// here is to redraw and to move the selection to the next cell.
void FrameCommands::QuickTemplateOnSelectedDisplay(int mode) {
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  const std::optional<std::vector<SOURCE_ID>> chosen = host_.ChooseSources(false);
  if (!chosen) return;
  if (!RequireConnection()) return;
  QuickTemplate(wall_, view->ScreenGroup(), view->ViewKind(), CategoryOf(*view), mode, view->GetSelectedScreenIndex(),
                *chosen);
  view->Redraw();
  view->SelectNextCell();
}

void FrameCommands::AdjustBrightness() {
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  // Nothing is sent to the controller here: group, screen kind and display travel packed in one
  // value to whoever shows the properties.
  Shell().PostMainFrameNotify(
      {MFN_SHOW_SCREEN_PROPS, PackPaneTarget(view->ScreenGroup(), view->ViewKind(), view->GetSelectedScreenIndex())});
}

void FrameCommands::ClearScreen() {
  if (!RequireConnection()) return;
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  const int g = view->ScreenGroup();
  const int k = view->ViewKind();
  const int display = view->GetSelectedScreenIndex();
  // The display in wall units, as the window shapes are kept.
  const std::optional<ShapeRect> rect = DisplayRect(wall_.windows, g, k, display, true);
  // No rectangle means the index lies outside the displays, for instance when it is negative. Past
  // this point the screen has at least one column, which the division below relies on.
  if (!rect) return;
  wall_.windows.RemoveWindowsInRect(g, k, *rect);
  view->Redraw();
  const int columns = wall_.windows.GetPhyScreenCols(g, k);
  // The index runs row by row from 0, while the controller counts columns and rows from 1: with 4
  // columns, display 6 is sent as column 6 % 4 + 1 = 3 and row 6 / 4 + 1 = 2.
  Vela_ClearScreenWindow(g + 1, k, display % columns + 1, display / columns + 1);
  PostLayoutChanged(g);
}

void FrameCommands::MoveSelectedShape(int moveCode) {
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view || view->IsCaptionEdit()) return;
  const int g = view->ScreenGroup();
  const int k = view->ViewKind();
  // Categories as in ShapesOf of the quick layouts: 3 is the background pictures, 0 the windows of
  // the screen. Captions have returned above and keep their order.
  const int category = view->IsBackgroundEdit() ? 3 : 0;
  switch (moveCode) {
    case WINDOW_MOVE_UP: wall_.windows.MoveWindowUp(g, k, category, -1); break;
    case WINDOW_MOVE_DOWN: wall_.windows.MoveWindowDown(g, k, category, -1); break;
    case WINDOW_MOVE_TOP: wall_.windows.MoveWindowToTop(g, k, category, true); break;
    case WINDOW_MOVE_BOTTOM: wall_.windows.MoveWindowToBottom(g, k, category, -1); break;
    // An unknown code changes nothing, so it also skips the redraw and the notification.
    default: return;
  }
  view->Redraw();
  PostLayoutChanged(g);
}

void FrameCommands::ToggleMatrixMode() {
  if (!RequireConnection()) return;
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  // The wall is cleared while the old mode still holds; only then is the mode changed.
  ClearWall();
  wall_.windows.SetMatrixMode(g, false, 0);
  // The mode is read back after the change, and this one value sets both the drawing and the
  // controller, so the two are told the same.
  const bool on = wall_.windows.GetMatrixMode(g) != 0;
  if (CommandDrawView* main = view->DrawView(0)) {
    main->SetMatrixMode(on);
    main->Redraw();
  }
  S_SCREEN_CTRL_PARA control{};
  control.Control = on ? SCREEN_CTRL_MAT_ON : SCREEN_CTRL_MAT_OFF;
  Vela_ScreenCtrl(g + 1, control);
}

void FrameCommands::ToggleShowBackground() {
  if (!RequireConnection()) return;
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  wall_.windows.SetShowBackground(g, false, 0);
  RefreshWall();
  S_SCREEN_CTRL_PARA control{};
  // The switch sent follows the state the window manager holds after the change, not a value
  // worked out here.
  control.Control = wall_.windows.GetShowBackground(g) ? SCREEN_CTRL_BG_ON : SCREEN_CTRL_BG_OFF;
  Vela_ScreenCtrl(g + 1, control);
}
