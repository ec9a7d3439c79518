// The frame's wall commands in its command table, and the notices they answer.
#include "FrameCommands.h"

#include "CCardManager.h"

#include "FrameCommandIds.h"

using namespace frame_ids;

// The host is kept as a reference, so it must outlive this object. The current caption is
// allocated here and stays allocated, which lets CurrentCaption() and the caption commands
// dereference it without a null check, even before a caption has been loaded.
FrameCommands::FrameCommands(FrameCommandHost& host, WallModel wall)
    : host_(host), wall_(wall), current_(std::make_unique<S_CAPTION_INFO>()) {
  current_->FontName = L"宋体";
  current_->FontSize = 28;
}

FrameCommands::~FrameCommands() = default;

// The background mode is tested first, so it wins if a view reports both modes. The results are
// the same numbers AddWindow is given elsewhere: 3 for a background picture, 2 for a caption.
int FrameCommands::CategoryOf(const CommandDrawView& view) {
  if (view.IsBackgroundEdit()) return 3;
  return view.IsCaptionEdit() ? 2 : 0;
}

// The handlers capture this object's address, so it must still exist whenever the table runs one
// of them. Call this once per table: a second call throws std::logic_error at the first
// identifier, and a clash further down leaves the earlier entries in the table.
void FrameCommands::AddTo(CommandTable& table) {
  table.Add(ID_MODAL_REFRESH, [this] { RefreshWall(); });
  table.Add(ID_MODAL_CLEAR, [this] { ClearWall(); });
  for (int id : {ID_VIEW_ZOOMIN, ID_VIEW_ZOOMOUT}) {
    table.Add(id, [this, id] {
      // The view is looked up on each run, not when the table is filled, because another view may
      // be active by then, or none.
      CommandMainView* view = host_.ActiveMainView();
      if (!view) return;
      if (id == ID_VIEW_ZOOMIN) {
        view->ZoomIn();
      } else {
        view->ZoomOut();
      }
    });
  }
  table.Add(ID_SCREEN_MATRIX_MODE, [this] { ToggleMatrixMode(); });
  table.Add(ID_CHECK_SHOW_BG_PIC, [this] { ToggleShowBackground(); });
  table.Add(ID_CHANGE_VIDEO_SOURCE, [this] { ChangeSource(); });
  // The quick templates by their mode (0, 1, 2, 4, 5, 6).
  const std::pair<int, int> templates[] = {{ID_TEMPLATE_ONE, 0},   {ID_TEMPLATE_FOUR, 1},
                                           {ID_TEMPLATE_NINE, 2},  {ID_TEMPLATE_SIXTEEN, 4},
                                           {ID_TEMPLATE_SIXTY, 5}, {ID_TEMPLATE_FORTY_EIGHT, 6}};
  // The mode is captured by value, since the array is gone once AddTo returns. It is not the
  // position in the list: ID_TEMPLATE_SIXTEEN stands fourth but passes 4, and no entry passes 3.
  for (const auto& [id, mode] : templates) table.Add(id, [this, mode] { QuickTemplateOnSelectedDisplay(mode); });
  table.Add(ID_ADJUST_BRIGHTNESS, [this] { AdjustBrightness(); });
  table.Add(ID_CLEAR_SCREEN, [this] { ClearScreen(); });
  const std::pair<int, int> moves[] = {{ID_WINDOW_MOVE_UP, WINDOW_MOVE_UP},
                                       {ID_WINDOW_MOVE_DOWN, WINDOW_MOVE_DOWN},
                                       {ID_WINDOW_FRONT, WINDOW_MOVE_TOP},
                                       {ID_WINDOW_BACK, WINDOW_MOVE_BOTTOM}};
  for (const auto& [id, code] : moves) table.Add(id, [this, code] { MoveSelectedShape(code); });
  table.Add(ID_MODAL_SAVE, [this] { SaveModal(); });
  table.Add(IDC_QUICK_MODAL, [this] { QuickModal(); });
  table.Add(ID_BACKGROUND_BEGINEDIT, [this] { BeginBackgroundEdit(); });
  table.Add(ID_BACKGROUND_ENDEDIT, [this] { EndBackgroundEdit(true); });
  table.Add(ID_BACKGROUND_CANCEL, [this] { EndBackgroundEdit(false); });
  table.Add(ID_BACKGROUND_ADDPIC, [this] { AddBackgroundPicture(); });
  table.Add(ID_BACKGROUND_CLEARPIC, [this] { ClearBackgroundPictures(); });
  table.Add(ID_TEXT_BEGINEDIT, [this] { BeginCaptionEdit(); });
  table.Add(ID_TEXT_ENDEDIT, [this] { EndCaptionEdit(); });
  table.Add(ID_TEXT_IMPORT, [this] { ImportCaption(); });
  table.Add(ID_TEXT_CLEAR, [this] { ClearCaptions(); });
  table.Add(ID_TEXT_EDITTEXT, [this] { EditCaptionText(); });
  for (int id : {ID_TEXT_FONT, ID_TEXT_FONTSIZE, ID_TEXT_COLOR, ID_TEXT_BACKGROUND_COLOR, ID_TEXT_SCROLL_LEFT_ONTOP,
                 ID_TEXT_SCROLL_LEFT_BOTTOM, ID_TEXT_SCROLL_UP, ID_TEXT_BG_INC, ID_TEXT_BG_DEC, ID_TEXT_SCROLL_SPEED}) {
    // The method switches on the identifier to pick the setting to write. An identifier added to
    // this list without a case there would reach its default branch and change nothing.
    table.Add(id, [this, id] { ChangeCaptionSetting(id); });
  }
  table.Add(ID_CAP_DISPLAY, [this] { ToggleSignalNames(); });
  table.Add(ID_CAP_FONTSIZE_INC, [this] { ResizeSignalNames(true); });
  table.Add(ID_CAP_FONTSIZE_DEC, [this] { ResizeSignalNames(false); });
  // The font is read from the ribbon when the command runs, so the handler gets the choice just
  // made.
  table.Add(IDC_CAP_FONT_NAME, [this] { wall_.cards.SetCaptionFont(host_.SignalNameFont()); });
  table.Add(ID_CAP_COLOR, [this] { wall_.cards.SetCaptionColor(host_.SignalNameColour()); });
  table.Add(ID_BUTTON_TURNON_DISPLAY, [this] { SwitchScreens(true); });
  table.Add(ID_BUTTON_TURNOFF_DISPLAY, [this] { SwitchScreens(false); });
  table.Add(ID_DEV_POWER_ON, [this] { PowerOnController(); });
  table.Add(ID_DEV_POWER_OFF, [this] { ShutDownController(); });
  table.Add(ID_REMOVE_ALL_SETTING, [this] { RestoreFactoryDefaults(); });
  table.Add(ID_SETTING_SCREEN, [this] { ScreenSettings(); });
  table.Add(ID_SETTING_PASSWORD, [this] { ModifyPassword(); });
}

void FrameCommands::OnNotice(const MainFrameNotice& notice) {
  // Null when the payload holds another type; the two box notices are then ignored.
  const auto* box = std::get_if<NoticeRect>(&notice.payload);
  switch (notice.code) {
    case MFN_LOAD_MODAL:
      // The modal viewer names a modal of the client's one screen group.
      if (const auto* name = std::get_if<std::wstring>(&notice.payload)) LoadModal(0, *name);
      break;
    case MFN_EDIT_CAPTION:
      if (box) NewCaption({box->left, box->top, box->right, box->bottom});
      break;
    // This notice needs no payload: the selection is read from the wall model, and without a
    // selected caption the current one stays.
    case MFN_WINDOW_SELECTED: TakeSelectedCaption(); break;
    case MFN_NEW_WINDOW:
      if (box) NewWindowFromOutlook({box->left, box->top, box->right, box->bottom});
      break;
    default: break;
  }
}
