// What the main frame's wall commands need of the windows around them: the
// active drawing view and main view of a screen group, the frame's own state
// (layout-changed flags, the input poll, ribbon categories, the modal viewer,
// the screen-group views), the ribbon's controls, the outlook bar's choice,
// and the dialogs the commands open. The frame implements them over its
// widgets; tests implement them with plain records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CaptionInfo.h"
#include "ShapeGeometry.h"
#include "SourceId.h"

// One drawing view (CHDrawView) of one screen of a screen group.
class CommandDrawView {
 public:
  virtual ~CommandDrawView() = default;
  virtual int ScreenGroup() const = 0;
  // SCREEN_KIND: 0 main, 2 left, 3 right.
  virtual int ViewKind() const = 0;
  virtual bool IsBackgroundEdit() const = 0;
  virtual bool IsCaptionEdit() const = 0;
  // The selected sub-cell in wall units; false without one.
  virtual bool GetSelectedCellRect(ShapeRect& out) const = 0;
  // The display holding the selected sub-cell, row by row; -1 without one.
  virtual int GetSelectedScreenIndex() const = 0;
  // On to the next sub-cell, screen by screen, wrapping.
  virtual void SelectNextCell() = 0;
  // The first selected window in window mode: its rectangle in wall units,
  // source and window identifier; false when there is none.
  virtual bool GetSelectedWindow(ShapeRect& rect, int& source, int& windowId) const = 0;
  // Gives the first selected window a new source and name.
  virtual void SetSelectedWindow(const ShapeRect& rect, int source, const std::wstring& name) = 0;
  virtual void SetMatrixMode(bool on) = 0;
  // The shapes shown and edited: the windows of the view's own screen (both
  // edit modes off), or the group's captions or background pictures in their
  // edit mode.
  virtual void ShowWindowShapes() = 0;
  virtual void ShowCaptionShapes() = 0;
  virtual void ShowBackgroundShapes() = 0;
  virtual void Redraw() = 0;
  // Writes a JPEG picture of the view, 384 pixels wide; false when nothing was written.
  virtual bool DrawSnapshot(const std::wstring& path) = 0;
};

// The main view (CVelaRemoteView) of a screen group.
class CommandMainView {
 public:
  virtual ~CommandMainView() = default;
  virtual int ScreenGroup() const = 0;
  // The drawing view of kind 0, 2 or 3; null for another kind.
  virtual CommandDrawView* DrawView(int kind) = 0;
  virtual bool LeftScreenShown() const = 0;
  virtual bool RightScreenShown() const = 0;
  // Shows or hides a side.
  virtual void SetLeftScreenShown(bool show) = 0;
  virtual void SetRightScreenShown(bool show) = 0;
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  // Reads the group's zoom and side screens again, lays out and draws.
  virtual void LoadViewSettings() = 0;
  // The title of the view's document (its tab).
  virtual void SetTitle(const std::wstring& title) = 0;
  // Lays the drawing views out again and draws them all.
  virtual void Relayout() = 0;
};

// The modal name and modal group chosen in the save dialog.
struct ModalSaveChoice {
  std::wstring modalName;
  std::wstring groupName;
};

// The caption editor's result after OK.
struct CaptionTextChoice {
  std::wstring name;
  std::wstring text;
};

// The password dialog's entries after OK.
struct PasswordChoice {
  std::wstring oldPassword;
  std::wstring newPassword;
};

// What the caption gallery of the ribbon holds now.
struct CaptionGalleryValues {
  std::wstring fontName;
  std::wstring fontSizeText;
  std::uint32_t textColour = 0;        // 0x00BBGGRR
  std::uint32_t backgroundColour = 0;  // 0x00BBGGRR
  std::optional<int> scrollSpeed;      // none without the slider
};

// The pages of the outlook bar.
enum class OutlookPage { kVideoSources, kModals, kCameras, kOther };

class FrameCommandHost {
 public:
  virtual ~FrameCommandHost() = default;

  // --- views --------------------------------------------------------------------------
  virtual CommandMainView* ActiveMainView() = 0;
  virtual CommandDrawView* ActiveDrawView() = 0;
  // The main view open for screen group g; null when none.
  virtual CommandMainView* ViewInSlot(int g) = 0;
  // Opens or activates the view of group g as the group command does.
  virtual void OpenGroupView(int g) = 0;
  // Closes the view of group g and empties its slot.
  virtual void CloseGroupView(int g) = 0;

  // --- the frame's state ----------------------------------------------------------------
  virtual void SetLayoutChanged(int g) = 0;
  virtual void SetActiveScreenGroup(int g) = 0;
  // Timer 1, the active-input poll.
  virtual void StartInputPoll() = 0;
  virtual void StopInputPoll() = 0;
  // The ribbon's categories and the outlook bar for the edit modes switched to.
  virtual void UpdateRibbonCategories(bool backgroundEdit, bool captionEdit) = 0;
  // The modal manager's groups and modals of g again, and the modal viewer.
  virtual void ReloadModals(int g) = 0;
  virtual void RefreshModalViewer(int g) = 0;
  // Ends the session as the frame's "Disconnect" does (after the controller was shut down).
  virtual void EndSession() = 0;

  // --- the ribbon and the outlook bar -----------------------------------------------------
  virtual int QuickWindowRows() = 0;
  virtual int QuickWindowColumns() = 0;
  virtual CaptionGalleryValues GalleryValues() = 0;
  virtual void ShowCaptionInRibbon(const S_CAPTION_INFO& caption) = 0;
  // The "Maintenance" category's signal-name font combo and colour button.
  virtual std::wstring SignalNameFont() = 0;
  virtual std::uint32_t SignalNameColour() = 0;
  virtual OutlookPage ActiveOutlookPage() = 0;
  // The source selected in the source viewer (kind 3 left out); -1 for none.
  virtual int SelectedSource() = 0;
  // The camera selected in the camera viewer; -1 for a group node or none.
  virtual int SelectedCamera() = 0;

  // --- dialogs; each answers nothing when it did not end with OK ----------------------------
  virtual std::optional<std::vector<SOURCE_ID>> ChooseSources(bool single) = 0;
  virtual std::optional<ModalSaveChoice> AskModalToSave(int g) = 0;
  // The caption editor for caption `name` (empty: a new caption).
  virtual std::optional<CaptionTextChoice> EditCaptionText(const std::wstring& name) = 0;
  // A file to open; the filter as "text|pattern|...".
  virtual std::optional<std::wstring> ChooseFileToOpen(const std::wstring& defaultExtension, const std::wstring& filter,
                                                       const std::wstring& initialFolder) = 0;
  // The screen settings dialog; after OK whether the settings of group 0 were changed.
  virtual std::optional<bool> RunScreenSettings() = 0;
  virtual std::optional<PasswordChoice> AskNewPassword(const std::wstring& userName) = 0;
};
