// Captions and background pictures: the two edit modes, the background
// pictures, caption import, clear and text, the caption gallery, and the
// captions made and selected in a drawing view.
#include <cmath>

#include "AppState.h"
#include "CWindowManager.h"
#include "CaptionRender.h"
#include "DataFolder.h"
#include "FrameCommandIds.h"
#include "FrameCommands.h"
#include "GlobalHelpers.h"
#include "PickedFiles.h"
#include "ShellServices.h"
#include "StringCodec.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

using namespace frame_ids;

namespace {

constexpr wchar_t kCaptionSection[] = L"CapProperty";
constexpr unsigned kPictureNameInvalidText = 213;  // "Name have special character!"

std::filesystem::path CaptionSettingsFile(const DataFileName& name) {
  return platform::NativePath(CaptionFilePath(name, L".cap"));
}

// A caption shape of group g on screen k: its name, its text and its box.
WindowDescription CaptionShape(const std::wstring& name, const std::wstring& text, const ShapeRect& box) {
  WindowDescription d;
  d.name = name;
  d.pictureFile = text;
  d.sourceId = 0;
  d.left = box.left;
  d.top = box.top;
  d.width = box.Width();
  d.height = box.Height();
  d.alpha = 256;
  return d;
}

int FloorDiv(int value, int divisor) { return static_cast<int>(std::floor(static_cast<double>(value) / divisor)); }

// The caption just added becomes the only one chosen: the captions read from
// the wall come in all chosen, and the ribbon, which shows the new caption,
// must change that one and not the first of them.
void ChooseOnlyTheLastCaption(CWindowManager& windows, int g) {
  ShapeList* captions = windows.GetCaptionShapes(g);
  if (!captions || captions->empty()) return;
  for (auto& caption : *captions) caption->m_bSelected = caption == captions->back() ? 1 : 0;
}

}  // namespace

std::optional<ShapeRect> SnapCaptionBox(const CWindowManager& windows, int g, const ShapeRect& box) {
  const int width = windows.GetScreenWidth(g, 0, true);
  const int height = windows.GetScreenHeight(g, 0, true);
  const int rows = windows.GetPhyScreenRows(g, 0);
  const int columns = windows.GetPhyScreenCols(g, 0);
  if (width <= 0 || height <= 0 || rows < 1 || columns < 1) return std::nullopt;
  ShapeRect snapped = box;
  if (windows.IsCustomMode(g)) {
    // The box stays on the custom grid, whose sizes are the columns' and rows' own.
    snapped.right = std::min(snapped.right, windows.SumColWidths(g, columns) - 1);
    snapped.bottom = std::min(snapped.bottom, windows.SumRowHeights(g, rows) - 1);
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    windows.PointToCell(g, snapped.left + 1, snapped.top + 1, 1.0, rows, columns, firstRow, firstColumn);
    windows.PointToCell(g, snapped.right - 1, snapped.bottom - 1, 1.0, rows, columns, lastRow, lastColumn);
    snapped.left = windows.GetColOffset(g, firstColumn);
    snapped.top = windows.GetRowOffset(g, firstRow);
    snapped.right = windows.GetColOffset(g, lastColumn) + windows.GetCustomColWidth(g, lastColumn);
    snapped.bottom = windows.GetRowOffset(g, lastRow) + windows.GetCustomRowHeight(g, lastRow);
    return snapped;
  }
  snapped.right = std::min(snapped.right, columns * width - 1);
  snapped.bottom = std::min(snapped.bottom, rows * height - 1);
  const int bh = windows.GetBorderH(g, 0);
  const int bv = windows.GetBorderV(g, 0);
  snapped.left = FloorDiv(snapped.left, width) * width + bh;
  snapped.top = FloorDiv(snapped.top, height) * height + bv;
  snapped.right = (FloorDiv(snapped.right, width) + 1) * width - bh;
  snapped.bottom = (FloorDiv(snapped.bottom, height) + 1) * height - bv;
  return snapped;
}

void FrameCommands::LoadCurrentCaption(int g, const std::wstring& name, bool reRender) {
  // Only a controller that takes rendered captions needs the render buffer.
  if (TheAppState().FTP_TRANSFER_FLAG) {
    if (captionBits_.size() != kCaptionBufferSize) captionBits_.assign(kCaptionBufferSize, 0);
    current_->Bits = captionBits_.data();
  } else {
    current_->Bits = nullptr;
  }
  wall_.windows.LoadCaption(g, name, current_.get(), reRender ? 1 : 0);
}

// --- the edit modes ---------------------------------------------------------------------------

void FrameCommands::BeginBackgroundEdit() {
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  // The active-input poll pauses while editing.
  host_.StopInputPoll();
  host_.UpdateRibbonCategories(true, false);
  if (CommandDrawView* main = view->DrawView(0)) main->ShowBackgroundShapes();
  leftShownBeforeEdit_ = view->LeftScreenShown();
  rightShownBeforeEdit_ = view->RightScreenShown();
  view->SetLeftScreenShown(false);
  view->SetRightScreenShown(false);
}

void FrameCommands::EndBackgroundEdit(bool apply) {
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  if (apply) {
    WaitCursor wait;
    wall_.windows.ApplyBackground(g);
  } else {
    // The edited pictures go; those of the last applied set come back.
    wall_.windows.LoadBackgroundSet(false);
  }
  LeaveEditMode(*view);
}

void FrameCommands::BeginCaptionEdit() {
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  host_.StopInputPoll();
  WaitCursor wait;
  host_.UpdateRibbonCategories(false, true);
  const int g = view->ScreenGroup();
  if (!TheAppState().g_bHostIsLocal) wall_.windows.SyncCaptions();
  wall_.windows.LoadCurrentOsd(g);
  if (CommandDrawView* main = view->DrawView(0)) main->ShowCaptionShapes();
  // The captions read from the wall come in chosen: the ribbon shows the
  // first one's font, size, colours and speed from the start, not its defaults.
  ShowSelectedCaption(g);
  leftShownBeforeEdit_ = view->LeftScreenShown();
  rightShownBeforeEdit_ = view->RightScreenShown();
  view->SetLeftScreenShown(false);
  view->SetRightScreenShown(false);
}

void FrameCommands::EndCaptionEdit() {
  if (CommandMainView* view = host_.ActiveMainView()) LeaveEditMode(*view);
}

void FrameCommands::LeaveEditMode(CommandMainView& view) {
  view.LoadViewSettings();
  host_.UpdateRibbonCategories(false, false);
  if (CommandDrawView* main = view.DrawView(0)) main->ShowWindowShapes();
  if (leftShownBeforeEdit_) view.SetLeftScreenShown(true);
  if (rightShownBeforeEdit_) view.SetRightScreenShown(true);
  host_.StartInputPoll();
}

// --- background pictures ----------------------------------------------------------------------

void FrameCommands::AddBackgroundPicture() {
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  const std::optional<std::wstring> file = host_.ChooseFileToOpen(
      L"*.jpg", L"JPEG Filse(*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp|PNG Filse(*.png)|*.png||", L"");
  if (!file) return;
  // The path and the file's name are kept in the background set, text of the ANSI code page
  // line by line, and the name goes to the controller in that page: one with a line break or
  // a character the page lacks would come back as another picture, or none.
  if (file->find_first_of(L"\r\n") != std::wstring::npos || !platform::AnsiHolds(*file)) {
    Shell().ShowMessage(LoadResString(kPictureNameInvalidText));
    return;
  }
  // The operator's own choice: this file may go to the controller.
  RememberPickedFile(*file);
  const int g = view->ScreenGroup();
  WindowDescription d;
  // The picture keeps its file's name: under it the picture goes to the controller.
  // (Its bytes are UTF-8: the C++ library's wide form would go by the C locale and throw.)
  d.name = platform::Utf8ToWide(platform::NativePath(*file).filename().string());
  d.pictureFile = *file;
  d.width = wall_.windows.GetScreenWidth(g, 0, true);
  d.height = wall_.windows.GetScreenHeight(g, 0, true);
  d.alpha = 255;
  wall_.windows.AddWindow(g, view->ViewKind(), 3, -1, d);
  view->Redraw();
}

void FrameCommands::ClearBackgroundPictures() {
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  wall_.windows.ClearBackgroundPictures(view->ScreenGroup());
  if (CommandDrawView* main = view->DrawView(0)) main->Redraw();
}

// --- captions ---------------------------------------------------------------------------------

void FrameCommands::ImportCaption() {
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  const std::optional<std::wstring> file =
      host_.ChooseFileToOpen(L"*.cap", L"字幕文件(*.cap)|*.cap||", DataSubfolder::Caption().LocalPath());
  if (!file) return;
  const std::filesystem::path path = platform::NativePath(*file);
  std::wstring name = platform::ReadIniString(path, kCaptionSection, L"CapName", L"", 512);
  // A caption file of an FTP controller keeps its name percent-encoded; decoded into wide
  // text, it loses no character to the code page on the way to the caption's files.
  if (IsUtf8File(path)) name = CStringCodec().UrlDecodeToWide(platform::WideToUtf8(name));
  if (name.empty()) return;
  // The name becomes the caption's file names, and goes to the controller.
  if (!IsValidCaptionName(name)) {
    Shell().ShowMessage(LoadResString(227));
    return;
  }
  if (!RequireConnection()) return;
  const int g = view->ScreenGroup();
  LoadCurrentCaption(g, name, false);
  const ShapeRect box{current_->Left, current_->Top, current_->Right, current_->Bottom};
  if (wall_.windows.CaptionIntersects(g, box)) {
    Shell().ShowMessage(LoadResString(297));
    return;
  }
  if (wall_.windows.AddWindow(g, view->ViewKind(), 2, -1,
                              CaptionShape(name, wall_.windows.ReadCaptionText(name), box))) {
    ChooseOnlyTheLastCaption(wall_.windows, g);
  }
  view->Redraw();
  host_.ShowCaptionInRibbon(*current_);
  S_OSD_TEXT osd;
  if (wall_.windows.MakeOsdText(*current_, 0, osd)) Vela_ImportOsdText(g + 1, osd);
}

void FrameCommands::ClearCaptions() {
  if (!RequireConnection()) return;
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  wall_.windows.ClearCaptions(g);
  Vela_ClearOsdText(g + 1);
  if (CommandDrawView* main = view->DrawView(0)) main->Redraw();
}

void FrameCommands::EditCaptionText() {
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  const std::wstring selected = wall_.windows.GetSelectedCaptionName(g);
  if (selected.empty()) return;
  const std::optional<CaptionTextChoice> choice = host_.EditCaptionText(selected);
  if (!choice) return;
  wall_.windows.SetSelectedCaptionsText(g, choice->text);
  // The new text is rendered anew before it is sent with its bitmap.
  LoadCurrentCaption(g, choice->name, true);
  host_.ShowCaptionInRibbon(*current_);
  wall_.windows.SendCaption(g, current_.get(), 1);
}

void FrameCommands::ChangeCaptionSetting(int id) {
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  const std::wstring name = wall_.windows.GetSelectedCaptionName(g);
  if (name.empty()) return;
  // The caption's settings file is written under its name; nothing is written or sent for a
  // name that cannot be a file name.
  const std::optional<DataFileName> file = CheckedCaptionName(name);
  if (!file) return;
  WaitCursor wait;
  const std::filesystem::path cap = CaptionSettingsFile(*file);
  const CaptionGalleryValues values = host_.GalleryValues();
  // A new settings file is UTF-16 text; a face the code page lacks is kept whole in any.
  auto write = [&file](const wchar_t* key, const std::wstring& value) { WriteCaptionSettings(*file, {{key, value}}); };
  auto writeInt = [&write](const wchar_t* key, long long value) {
    write(key, std::to_wstring(static_cast<int>(value)));
  };
  bool reRender = true;
  switch (id) {
    case ID_TEXT_FONT: write(L"FontName", values.fontName); break;
    case ID_TEXT_FONTSIZE: write(L"FontSize", values.fontSizeText); break;
    case ID_TEXT_COLOR:
      writeInt(L"TextColor", static_cast<int>(values.textColour));
      reRender = false;
      break;
    case ID_TEXT_BACKGROUND_COLOR:
      writeInt(L"BGColor", static_cast<int>(values.backgroundColour));
      reRender = false;
      break;
    case ID_TEXT_BG_INC:
    case ID_TEXT_BG_DEC: {
      const int alpha = platform::ReadIniInt(cap, kCaptionSection, L"BGAlpha", 128);
      int changed = alpha;
      if (id == ID_TEXT_BG_INC && alpha < 247) changed = alpha + 8;
      if (id == ID_TEXT_BG_DEC && alpha >= 8) changed = alpha - 8;
      writeInt(L"BGAlpha", changed);
      reRender = false;
      break;
    }
    case ID_TEXT_SCROLL_LEFT_ONTOP:
    case ID_TEXT_SCROLL_LEFT_BOTTOM:
      writeInt(L"TextMode", 1);
      writeInt(L"LeftScrollPos", id == ID_TEXT_SCROLL_LEFT_ONTOP ? 0 : 2);
      break;
    case ID_TEXT_SCROLL_UP: writeInt(L"TextMode", 3); break;
    case ID_TEXT_SCROLL_SPEED: {
      if (!values.scrollSpeed) return;
      const int old = platform::ReadIniInt(cap, kCaptionSection, L"ScrollSpeed", 0);
      writeInt(L"ScrollSpeed", *values.scrollSpeed);
      // Only a still caption that starts scrolling, or the reverse, is drawn anew.
      reRender = (old == 0) != (*values.scrollSpeed == 0);
      break;
    }
    default: return;
  }
  LoadCurrentCaption(g, name, reRender);
  wall_.windows.SendCaption(g, current_.get(), reRender ? 1 : 0);
}

void FrameCommands::NewCaption(const ShapeRect& box) {
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  const int g = view->ScreenGroup();
  if (wall_.windows.CaptionIntersects(g, box)) {
    Shell().ShowMessage(LoadResString(297));
    return;
  }
  // A wall without displays (screen 0 disabled) has no cells to put it in.
  const std::optional<ShapeRect> snapped = SnapCaptionBox(wall_.windows, g, box);
  if (!snapped) return;
  const std::optional<CaptionTextChoice> choice = host_.EditCaptionText(L"");
  if (!choice) return;
  const std::optional<DataFileName> file = CheckedCaptionName(choice->name);
  if (!file) return;
  if (wall_.windows.AddWindow(g, view->ViewKind(), 2, -1, CaptionShape(choice->name, choice->text, *snapped))) {
    ChooseOnlyTheLastCaption(wall_.windows, g);
  }
  view->Redraw();
  const std::filesystem::path cap = CaptionSettingsFile(*file);
  if (platform::ReadIniInt(cap, kCaptionSection, L"TextMode", -1) == -1) {
    // A new settings file is kept in UTF-16, as the caption files are.
    platform::ReplaceFile(cap, std::string_view("\xFF\xFE", 2));
  }
  platform::WriteIniInt(cap, kCaptionSection, L"Left", snapped->left);
  platform::WriteIniInt(cap, kCaptionSection, L"Top", snapped->top);
  platform::WriteIniInt(cap, kCaptionSection, L"Right", snapped->right);
  platform::WriteIniInt(cap, kCaptionSection, L"Bottom", snapped->bottom);
  platform::WriteIniInt(cap, kCaptionSection, L"BGAlpha", current_->BGAlpha);
  LoadCurrentCaption(g, choice->name, true);
  host_.ShowCaptionInRibbon(*current_);
  wall_.windows.SendCaption(g, current_.get(), 1);
}

void FrameCommands::TakeSelectedCaption() {
  if (CommandDrawView* view = host_.ActiveDrawView()) ShowSelectedCaption(view->ScreenGroup());
}

void FrameCommands::ShowSelectedCaption(int g) {
  const std::wstring name = wall_.windows.GetSelectedCaptionName(g);
  if (name.empty()) return;
  LoadCurrentCaption(g, name, false);
  host_.ShowCaptionInRibbon(*current_);
}
