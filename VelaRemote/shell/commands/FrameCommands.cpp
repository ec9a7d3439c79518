// The command table of the frame's wall commands and the notices they answer.
#include "FrameCommands.h"

#include "CCardManager.h"

#include "FrameCommandIds.h"

using namespace frame_ids;

FrameCommands::FrameCommands(FrameCommandHost& host, WallModel wall)
    : host_(host), wall_(wall), current_(std::make_unique<S_CAPTION_INFO>()) {
  current_->FontName = L"宋体";
  current_->FontSize = 28;
}

FrameCommands::~FrameCommands() = default;

int FrameCommands::CategoryOf(const CommandDrawView& view) {
  if (view.IsBackgroundEdit()) return 3;
  return view.IsCaptionEdit() ? 2 : 0;
}

bool FrameCommands::OnCommand(int id) {
  switch (id) {
    case ID_VIEW_ZOOMIN:
    case ID_VIEW_ZOOMOUT:
      if (CommandMainView* view = host_.ActiveMainView()) {
        if (id == ID_VIEW_ZOOMIN) {
          view->ZoomIn();
        } else {
          view->ZoomOut();
        }
      }
      return true;
    case ID_SCREEN_MATRIX_MODE: ToggleMatrixMode(); return true;
    case ID_CHECK_SHOW_BG_PIC: ToggleShowBackground(); return true;
    case ID_CHANGE_VIDEO_SOURCE: ChangeSource(); return true;
    case ID_TEMPLATE_ONE:
    case ID_TEMPLATE_FOUR:
    case ID_TEMPLATE_NINE: QuickTemplateOnSelectedDisplay(id - ID_TEMPLATE_ONE); return true;
    case ID_TEMPLATE_SIXTEEN: QuickTemplateOnSelectedDisplay(4); return true;
    case ID_TEMPLATE_SIXTY: QuickTemplateOnSelectedDisplay(5); return true;
    case ID_TEMPLATE_FORTY_EIGHT: QuickTemplateOnSelectedDisplay(6); return true;
    case ID_ADJUST_BRIGHTNESS: AdjustBrightness(); return true;
    case ID_CLEAR_SCREEN: ClearScreen(); return true;
    case ID_WINDOW_MOVE_UP: MoveSelectedShape(WINDOW_MOVE_UP); return true;
    case ID_WINDOW_MOVE_DOWN: MoveSelectedShape(WINDOW_MOVE_DOWN); return true;
    case ID_WINDOW_FRONT: MoveSelectedShape(WINDOW_MOVE_TOP); return true;
    case ID_WINDOW_BACK: MoveSelectedShape(WINDOW_MOVE_BOTTOM); return true;
    case ID_MODAL_SAVE: SaveModal(); return true;
    case IDC_QUICK_MODAL: QuickModal(); return true;
    case ID_BACKGROUND_BEGINEDIT: BeginBackgroundEdit(); return true;
    case ID_BACKGROUND_ENDEDIT: EndBackgroundEdit(true); return true;
    case ID_BACKGROUND_CANCEL: EndBackgroundEdit(false); return true;
    case ID_BACKGROUND_ADDPIC: AddBackgroundPicture(); return true;
    case ID_BACKGROUND_CLEARPIC: ClearBackgroundPictures(); return true;
    case ID_TEXT_BEGINEDIT: BeginCaptionEdit(); return true;
    case ID_TEXT_ENDEDIT: EndCaptionEdit(); return true;
    case ID_TEXT_IMPORT: ImportCaption(); return true;
    case ID_TEXT_CLEAR: ClearCaptions(); return true;
    case ID_TEXT_EDITTEXT: EditCaptionText(); return true;
    case ID_TEXT_FONT:
    case ID_TEXT_FONTSIZE:
    case ID_TEXT_COLOR:
    case ID_TEXT_BACKGROUND_COLOR:
    case ID_TEXT_SCROLL_LEFT_ONTOP:
    case ID_TEXT_SCROLL_LEFT_BOTTOM:
    case ID_TEXT_SCROLL_UP:
    case ID_TEXT_BG_INC:
    case ID_TEXT_BG_DEC:
    case ID_TEXT_SCROLL_SPEED: ChangeCaptionSetting(id); return true;
    case IDC_CAP_FONT_NAME: wall_.cards.SetCaptionFont(host_.SignalNameFont()); return true;
    case ID_CAP_COLOR: wall_.cards.SetCaptionColor(host_.SignalNameColour()); return true;
    case ID_SETTING_SCREEN: ScreenSettings(); return true;
    case ID_SETTING_PASSWORD: ModifyPassword(); return true;
    default: return false;
  }
}

void FrameCommands::OnNotice(const MainFrameNotice& notice) {
  const auto* box = std::get_if<NoticeRect>(&notice.payload);
  switch (notice.code) {
    case MFN_LOAD_MODAL:
      // The modal viewer names a modal of the client's one screen group.
      if (const auto* name = std::get_if<std::wstring>(&notice.payload)) LoadModal(0, *name);
      break;
    case MFN_EDIT_CAPTION:
      if (box) NewCaption({box->left, box->top, box->right, box->bottom});
      break;
    case MFN_WINDOW_SELECTED: TakeSelectedCaption(); break;
    case MFN_NEW_WINDOW:
      if (box) NewWindowFromOutlook({box->left, box->top, box->right, box->bottom});
      break;
    default: break;
  }
}
