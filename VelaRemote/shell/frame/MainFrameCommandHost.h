// The main frame as host of its wall commands: FrameCommands with the frame,
// its views, ribbon and outlook bar behind FrameCommandHost, the dialogs the
// commands open, and the commands that only open a dialog (decoders,
// encoders, serial line, screen power, EDID, users with their right, the
// debug console, the server address and the sub-frames). Made by
// AttachFrameCommands, it adds both kinds of commands to the frame's table
// and takes the notices, double clicks, state and auto-save the frame hands
// on through WallCommandsLink; the frame keeps it for its life.
#pragma once

#include <memory>

#include "FrameCommands.h"
#include "FrameLinks.h"
#include "IpEncFrameHooks.h"

class CDebugDialog;
class CMainFrame;

class MainFrameCommandHost : public FrameCommandHost, public IpEncFrameHooks, public WallCommandsLink {
 public:
  // Adds the commands to the frame's table.
  explicit MainFrameCommandHost(CMainFrame& frame);
  ~MainFrameCommandHost() override;

  FrameCommands& Commands() { return commands_; }
  CDebugDialog* DebugConsole() const { return debugConsole_; }

  // --- WallCommandsLink ----------------------------------------------------------------------
  void OnNotice(const MainFrameNotice& notice) override;
  void NewWindowForSource(SOURCE_ID id) override;
  void NewWindowForCamera(const IP_CAM_PARA& camera) override;
  void AddState(FrameStateRecord& state) const override;
  void AutoSaveLayout(int g) override;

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
  void EndSession() override;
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
  // The commands that open a dialog and nothing more, into the frame's table.
  void AddDialogCommands(CommandTable& table);
  // Opens the dialog modally over the frame.
  template <class Dialog, class... Arguments>
  void RunDialog(Arguments&&... arguments);
  void ShowDebugConsole();

  CMainFrame& frame_;
  FrameCommands commands_;
  CDebugDialog* debugConsole_ = nullptr;
};

// Gives the frame its wall commands and dialog commands; they live as long as the frame.
void AttachFrameCommands(CMainFrame& frame);
