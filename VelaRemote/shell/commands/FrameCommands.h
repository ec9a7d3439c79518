// The main frame's commands that call the controller or edit the wall, free
// of widgets: the wall's refresh and clear, windows for sources and cameras,
// the window and screen menus, matrix mode and the background switch, the
// quick layouts, loading, saving and auto-saving modals, the caption and
// background edit modes with the caption gallery, the new caption of a
// dragged box, the signal-name labels, the screens' and the controller's
// power, factory defaults, the screen settings and the password. They add
// themselves to the frame's command table (AddTo); the frame hands them the
// notices 2, 1000, 1001 and 1003 (OnNotice) and the auto-save's turn. They
// reach the frame's windows through FrameCommandHost and the wall through the
// model.
//
// Every command that talks to the controller first checks the connection
// (string 503 otherwise) and that the controller answers. Results of the
// controller's calls are not acted on unless said otherwise: the wall simply
// does not change.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaptionInfo.h"
#include "CommandTable.h"
#include "DataFileName.h"
#include "FrameCommandHost.h"
#include "MainFrameNotify.h"
#include "QuickLayouts.h"
#include "VelaDll.h"

class FrameCommands {
 public:
  FrameCommands(FrameCommandHost& host, WallModel wall);
  ~FrameCommands();
  FrameCommands(const FrameCommands&) = delete;
  FrameCommands& operator=(const FrameCommands&) = delete;

  // Adds every command of the ribbon and the context menus that these carry
  // out to the frame's table.
  void AddTo(CommandTable& table);
  // Codes 2 (a modal named in the modal viewer), 1000 (a caption box dragged
  // out), 1001 (the selection changed) and 1003 (a window's box dragged out);
  // other codes are left alone.
  void OnNotice(const MainFrameNotice& notice);

  // --- the wall ---------------------------------------------------------------------------
  // "Refresh": the controller loads the layout on the wall of the active view's
  // group again, and the drawing shows what the wall shows then.
  void RefreshWall();
  // "Clear": every window of the active view's group closed, here and on the wall.
  void ClearWall();

  // --- windows and screens ------------------------------------------------------------
  // A window for the source in the rectangle, or in the selected sub-cell without one.
  void NewWindowForSource(SOURCE_ID source, const std::optional<ShapeRect>& rect);
  void NewWindowForCamera(const IP_CAM_PARA& camera, const std::optional<ShapeRect>& rect);
  void ChangeSource();
  // `mode` of the quick template table (0, 1, 2, 4, 5, 6).
  void QuickTemplateOnSelectedDisplay(int mode);
  void AdjustBrightness();
  void ClearScreen();
  // WINDOW_MOVE_CODE: 1 up, 0 down, 2 to the top, 3 to the bottom.
  void MoveSelectedShape(int moveCode);
  void ToggleMatrixMode();
  void ToggleShowBackground();

  // --- layouts --------------------------------------------------------------------------
  // `name` may carry a folder and a final ".jpg": the modal "x\m1.jpg" is "m1".
  void LoadModal(int g, const std::wstring& name);
  void SaveModal();
  void QuickModal();
  // The auto-save's turn for group g: the layout saved under the modal the
  // wall shows, joined to its group, and its snapshots uploaded; nothing
  // without a modal on the wall.
  void AutoSaveLayout(int g);

  // --- captions and backgrounds -------------------------------------------------------------
  void BeginBackgroundEdit();
  // Applies the pictures to the wall (End edit) or rebuilds them from the last applied set (Cancel).
  void EndBackgroundEdit(bool apply);
  void AddBackgroundPicture();
  void ClearBackgroundPictures();
  void BeginCaptionEdit();
  void EndCaptionEdit();
  void ImportCaption();
  void ClearCaptions();
  void EditCaptionText();
  // ID_TEXT_FONT to ID_TEXT_SCROLL_SPEED.
  void ChangeCaptionSetting(int id);
  // A new caption in the dragged box (code 1000), in wall units.
  void NewCaption(const ShapeRect& box);
  // Code 1001: the first selected caption becomes the current one.
  void TakeSelectedCaption();
  // The first selected caption of group g becomes the current one, shown in the ribbon.
  void ShowSelectedCaption(int g);
  const S_CAPTION_INFO& CurrentCaption() const { return *current_; }

  // --- maintenance and the controller ----------------------------------------------------------
  // The signal-name labels on the wall shown or hidden, made larger or smaller.
  void ToggleSignalNames();
  void ResizeSignalNames(bool larger);
  // The screens of the active view's group switched on or off.
  void SwitchScreens(bool on);
  void PowerOnController();
  // The controller shut down (in FTP device mode switched off through its
  // power service), and the session ended.
  void ShutDownController();
  // Every setting of the controller back to the factory's, after a question.
  void RestoreFactoryDefaults();

  // --- settings ----------------------------------------------------------------------------
  void ScreenSettings();
  void ModifyPassword();

 private:
  // The shape category of a view's edit mode: 3 background pictures, 2 captions, 0 windows.
  static int CategoryOf(const CommandDrawView& view);
  void NewWindow(CommandDrawView& view, SOURCE_ID source, const std::wstring& name, int width, int height,
                 const std::optional<ShapeRect>& rect);
  void NewWindowFromOutlook(const ShapeRect& rect);
  void LeaveEditMode(CommandMainView& view);
  // Loads caption `name` into the current caption; renders it anew with `reRender`.
  void LoadCurrentCaption(int g, const std::wstring& name, bool reRender);
  // Writes the layout files and snapshots of a saved modal, uploads the
  // snapshots and names the modal in the view's title.
  void UploadSnapshot(int g, const DataFileName& modal, const std::wstring& groupName);

  FrameCommandHost& host_;
  WallModel wall_;
  std::unique_ptr<S_CAPTION_INFO> current_;
  // The render buffer of the current caption, in FTP device mode.
  std::vector<std::uint8_t> captionBits_;
  // The side screens shown when an edit mode began.
  bool leftShownBeforeEdit_ = false;
  bool rightShownBeforeEdit_ = false;
};

// The modal a name given to LoadModal stands for: after its last "\" and
// without a final ".jpg" (any case); other full stops stay.
std::wstring ModalNameOf(const std::wstring& given);

// The title of a screen group's view: "<modal> - <group>", or the group's name
// alone while no modal is named.
std::wstring GroupViewTitle(const std::wstring& modalName, const std::wstring& groupName);

// The modal on the wall for group g; empty when the controller names none.
std::wstring CurrentModalName(int g);

// Screen 0 of group g is enabled and the user has the right on the group.
bool MayUseScreenGroup(const CWindowManager& windows, int g);

// A dragged caption box snapped to the display cells of screen 0 of group g;
// none when the wall has no displays.
std::optional<ShapeRect> SnapCaptionBox(const CWindowManager& windows, int g, const ShapeRect& box);
