// Layouts: loading a modal the modal viewer names, saving the wall as a modal
// by hand and by the auto-save, and the quick layout of rows by columns.
#include <filesystem>

#include "AppState.h"
#include "CModalManager.h"
#include "CWindowManager.h"
#include "ControllerFiles.h"
#include "FrameCommands.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ModalFiles.h"
#include "ShellServices.h"
#include "platform/FileIo.h"

std::wstring ModalNameOf(const std::wstring& given) {
  const std::size_t slash = given.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? given : given.substr(slash + 1);
  // The viewer hands over the snapshot's file name; a modal's own name may hold full stops.
  constexpr std::wstring_view kSnapshot = L".jpg";
  if (name.size() > kSnapshot.size() && ToLowerString(name.substr(name.size() - kSnapshot.size())) == kSnapshot) {
    name.resize(name.size() - kSnapshot.size());
  }
  return name;
}

std::wstring GroupViewTitle(const std::wstring& modalName, const std::wstring& groupName) {
  return modalName.empty() ? groupName : modalName + L" - " + groupName;
}

std::wstring CurrentModalName(int g) {
  char name[512] = {};
  Vela_GetCurrModal(g + 1, name);
  return FieldText(name);
}

bool MayUseScreenGroup(const CWindowManager& windows, int g) {
  return windows.IsScreenEnabled(g, 0) != 0 && TheAppState().userRole.ScreenGroup[g] != 0;
}

void FrameCommands::LoadModal(int g, const std::wstring& given) {
  if (!RequireConnection() || g != 0) return;
  const std::wstring name = ModalNameOf(given);
  const AnsiName wireName(name);
  if (!name.empty() && wireName.fits) {
    if (Vela_LoadModal(g + 1, wireName.bytes) != 1) {
      // The wall keeps what it shows, and so does the drawing.
      PostErrorLogLine(name + L": " + LastFailureReason());
      return;
    }
    // Without the layout's file here, the windows come from the controller itself; a name that
    // cannot be a file name has none.
    const std::optional<DataFileName> file = CheckedModalName(name);
    std::error_code missing;
    if (file &&
        std::filesystem::exists(platform::NativePath(LocalModalFile(g, kMainScreen, *file, L".ziv")), missing)) {
      wall_.windows.LoadLayout(g, name);
    } else {
      wall_.windows.LoadWindowList(g);
    }
  }
  host_.SetLayoutChanged(g);
  if (CommandMainView* view = host_.ViewInSlot(g)) {
    view->SetTitle(GroupViewTitle(name, wall_.windows.GetGroupName(g)));
    view->Relayout();
  }
  // The current caption ends as the last caption of the loaded layout.
  current_->Bits = nullptr;  // loaded, not rendered
  if (ShapeList* captions = wall_.windows.GetCaptionShapes(g)) {
    for (const auto& caption : *captions) wall_.windows.LoadCaption(g, caption->m_strName, current_.get(), 0);
  }
}

void FrameCommands::SaveModal() {
  if (!RequireConnection()) return;
  CommandMainView* view = host_.ActiveMainView();
  if (!view) return;
  const int g = view->ScreenGroup();
  const std::optional<ModalSaveChoice> choice = host_.AskModalToSave(g);
  // A modal is saved here as its files: a name that cannot be one is not saved at all.
  const std::optional<DataFileName> file =
      choice && !choice->modalName.empty() ? CheckedModalName(choice->modalName) : std::nullopt;
  if (file) {
    // The controller knows its default group by its own name, whatever the dialog shows.
    const AnsiName groupName(CModalManager::ControllerGroupName(choice->groupName, ProfileLanguage()));
    const AnsiName modalName(choice->modalName);
    if (groupName.fits && modalName.fits && Vela_AddModalToGroup(g + 1, groupName.bytes, modalName.bytes) == 1) {
      UploadSnapshot(g, *file, choice->groupName);
      Shell().ShowMessage(L"\"" + choice->modalName + L"\" " + LoadResString(294));
    } else {
      // The controller did not take it: nothing of it is kept here, and the operator learns why.
      constexpr unsigned kNameNotSentText = 625;
      const std::wstring reason =
          groupName.fits && modalName.fits ? LastFailureReason() : LoadResString(kNameNotSentText);
      PostErrorLogLine(choice->modalName + L": " + reason);
      Shell().ShowMessage(reason);
    }
  }
  host_.RefreshModalViewer(g);
}

void FrameCommands::AutoSaveLayout(int g) {
  // No modal on the wall: nothing to save the layout under.
  const std::wstring modal = wall_.windows.IsScreenEnabled(g, 0) ? CurrentModalName(g) : std::wstring();
  if (modal.empty()) return;
  // The controller names the modal, and its name becomes the files saved: one that cannot be a
  // file name is neither saved nor sent back, and the "Error" tab says so once, not every turn.
  const std::optional<DataFileName> file = CheckedModalName(modal);
  if (!file) return;
  const std::vector<S_MODAL_GROUP>& groups = TheModalManager().GetGroups(g);
  const std::wstring group = groups.empty() ? std::wstring() : FieldText(groups.front().GroupName);
  // The controller knows its default group by its own name, whatever the list shows.
  const AnsiName groupName(CModalManager::ControllerGroupName(group, ProfileLanguage()));
  const AnsiName modalName(modal);
  if (Vela_AddModalToGroup(g + 1, groupName.bytes, modalName.bytes) == 1) {
    UploadSnapshot(g, *file, group);
  } else {
    // Nothing is kept here that the controller refused.
    PostErrorLogLine(modal + L": " + LastFailureReason());
  }
}

void FrameCommands::UploadSnapshot(int g, const DataFileName& modal, const std::wstring& groupName) {
  const std::wstring& modalName = modal.Text();
  wall_.windows.SaveLayout(g, modalName, groupName);
  if (!groupName.empty()) TheModalManager().AddModal(g, modalName, groupName);
  CommandMainView* view = host_.ViewInSlot(g);
  if (!view) return;
  for (int kind : {0, 2, 3}) {
    if (kind != 0 && !wall_.windows.IsScreenEnabled(g, kind)) continue;
    CommandDrawView* draw = view->DrawView(kind);
    const std::wstring local = LocalModalFile(g, kind, modal, L".jpg");
    if (!draw || !draw->DrawSnapshot(local)) continue;
    UploadControllerFile(local, HttpModalSnapshot(g, kind, modal), FtpModalFile(g, kind, modal, L".jpg"));
  }
  view->SetTitle(GroupViewTitle(modalName, wall_.windows.GetGroupName(g)));
}

void FrameCommands::QuickModal() {
  const int rows = host_.QuickWindowRows();
  const int columns = host_.QuickWindowColumns();
  const std::optional<std::vector<SOURCE_ID>> chosen = host_.ChooseSources(false);
  if (!chosen || !RequireConnection()) return;
  CommandDrawView* view = host_.ActiveDrawView();
  if (!view) return;
  QuickWindow(wall_, view->ScreenGroup(), view->ViewKind(), CategoryOf(*view), columns, rows, *chosen);
  view->Redraw();
}
