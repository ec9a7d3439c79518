// The main frame's commands that edit the wall or open dialogs, on the frame:
// the wall commands (FrameCommands) with the frame, its views, ribbon and
// outlook bar behind their interface, the dialogs they open, and the commands
// that only open a dialog (decoders, encoders, serial line, screen power,
// EDID, users with their right, the debug console, the server address and the
// sub-frames). AttachFrameCommands hands them, the notices 2, 1000, 1001 and
// 1003, and the new-window calls of the viewers' double clicks to the frame.
#pragma once

#include <memory>

#include "FrameCommands.h"
#include "IpEncFrameHooks.h"
#include "MainFrameNotify.h"

class CDebugDialog;
class CMainFrame;

class MainFrameCommandHost : public FrameCommandHost, public IpEncFrameHooks {
 public:
  explicit MainFrameCommandHost(CMainFrame& frame);
  ~MainFrameCommandHost() override;

  // True when `id` was one of these commands.
  bool OnCommand(int id);
  void OnNotice(MainFrameNotice& notice);
  FrameCommands& Commands() { return commands_; }
  CDebugDialog* DebugConsole() const { return debugConsole_; }

  // --- FrameCommandHost --------------------------------------------------------------------
  CommandMainView* ActiveMainView() override;
  CommandDrawView* ActiveDrawView() override;
  CommandMainView* ViewInSlot(int g) override;
  void OpenGroupView(int g) override;
  void CloseGroupView(int g) override;
  void SetLayoutChanged(int g) override;
  void SetActiveScreenGroup(int g) override;
  void StartInputPoll() override;
  void StopInputPoll() override;
  void UpdateRibbonCategories(bool backgroundEdit, bool captionEdit) override;
  void ReloadModals(int g) override;
  void RefreshModalViewer(int g) override;
  void ClearWall() override;
  void RefreshWall() override;
  void UploadSnapshot(int g, const std::wstring& modalName, const std::wstring& groupName) override;
  int QuickWindowRows() override;
  int QuickWindowColumns() override;
  CaptionGalleryValues GalleryValues() override;
  void ShowCaptionInRibbon(const S_CAPTION_INFO& caption) override;
  std::wstring SignalNameFont() override;
  std::uint32_t SignalNameColour() override;
  OutlookPage ActiveOutlookPage() override;
  int SelectedSource() override;
  int SelectedCamera() override;
  std::optional<std::vector<SOURCE_ID>> ChooseSources(bool single) override;
  std::optional<ModalSaveChoice> AskModalToSave(int g) override;
  std::optional<CaptionTextChoice> EditCaptionText(const std::wstring& name) override;
  std::optional<std::wstring> ChooseFileToOpen(const std::wstring& defaultExtension, const std::wstring& filter,
                                               const std::wstring& initialFolder) override;
  std::optional<bool> RunScreenSettings() override;
  std::optional<PasswordChoice> AskNewPassword(const std::wstring& userName) override;

  // --- IpEncFrameHooks: what the encoder dialog asks of the frame ----------------------------
  void SetBusyFlag() override;
  void ClearBusyFlag() override;
  void StopPreview() override;
  void StopGroupPreview(int group) override;

 private:
  // The commands that open a dialog and nothing more; true when `id` was one.
  bool RunDialogCommand(int id);
  void ShowDebugConsole();
  void RunFrameCommand(int id);

  CMainFrame& frame_;
  FrameCommands commands_;
  CDebugDialog* debugConsole_ = nullptr;
};

// Gives the frame its wall commands and their notices; they live as long as the frame.
void AttachFrameCommands(CMainFrame& frame);
