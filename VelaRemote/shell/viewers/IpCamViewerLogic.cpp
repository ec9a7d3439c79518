/*
 * Builds the camera tree from the camera manager and turns clicks, drags and menu commands on its
 * items into manager calls or main frame messages. Each item's data decides its treatment: the
 * group value, a camera identifier or an active source identifier. Commands that change the
 * cameras end in CamerasChanged, which rebuilds the whole tree, so item pointers taken earlier
 * must not be used after it. The search record stays in findRecord_ from one search to the next.
 */
#include "IpCamViewerLogic.h"

#include <algorithm>

#include "AppState.h"
#include "CCardManager.h"
#include "CIpCamManager.h"
#include "DialogFields.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "ViewerFrameHooks.h"

namespace {

// Both ends count: 403 - 363 + 1 gives 41 commands.
constexpr std::size_t kMoveTargets = IpCamViewerLogic::kLastMoveCommand - IpCamViewerLogic::kFirstMoveCommand + 1;
constexpr unsigned kSearchFailedText = 591;
constexpr unsigned kSearchDoneText = 592;

// The image of a remote-desktop source by its type; none for other types.
std::optional<int> RemoteDesktopImage(const std::wstring& type) {
  if (type == L"Desktop" || type == L"Window") return IpCamViewerLogic::kImageDesktop;
  if (type == L"Picture") return IpCamViewerLogic::kImagePicture;
  if (type == L"MediaFile" || type == L"Media") return IpCamViewerLogic::kImageMedia;
  return std::nullopt;
}

// The name is compared exactly, in its English and Chinese forms, whatever the language of the
// program.
bool IsUngroupedGroup(const std::wstring& name) { return name == L"No group" || name == L"未分组"; }

}  // namespace

// Cameras are matched to groups by name, so one whose group is not in the list gets no item here,
// though Filter can still show it.
void IpCamViewerLogic::FillTree() {
  tree_.Clear();
  CIpCamManager& cameras = TheIpCamManager();
  cameras.LoadAll();
  std::vector<std::wstring> groups;
  cameras.GetGroupNames(groups);
  std::vector<IP_CAM_PARA> all;
  cameras.GetAllCameras(all);
  for (const std::wstring& group : groups) {
    ViewerItem& node = tree_.Add(nullptr, group, kImageGroup, kGroupNode);
    for (const IP_CAM_PARA& camera : all) {
      if (FieldText(camera.Group) == group) {
        tree_.Add(&node, FieldText(camera.Name), kImageCamera, static_cast<SOURCE_ID>(camera.Id));
      }
    }
    ViewerTree::ExpandAll(node);
  }
  FillRemoteDesktop();
}

// Can run alone as well as from FillTree: an existing branch is found by its label and refilled,
// so it keeps its place among the roots.
void IpCamViewerLogic::FillRemoteDesktop() {
  const std::wstring label = LoadResString(284);
  ViewerItem* node = tree_.FindRoot(label);
  if (!node) node = &tree_.Add(nullptr, label, kImageDesktop, kGroupNode);
  node->image = kImageDesktop;
  node->data = kGroupNode;
  while (!node->children.empty()) tree_.Remove(node->children.back().get());
  // Without a connection the emptied node stays in the tree; it is removed only when a connected
  // query yields no usable source.
  if (!RequireConnection()) return;
  for (const S_ACTIVE_VIDEO& video : TheCardManager().ActiveVideos()) {
    // A source of a type without an image is left out of the branch.
    if (const std::optional<int> image = RemoteDesktopImage(FieldText(video.Type))) {
      tree_.Add(node, FieldText(video.Name), *image, static_cast<SOURCE_ID>(video.Id));
    }
  }
  if (node->children.empty()) {
    tree_.Remove(node);
  } else {
    node->expanded = true;
  }
}

int IpCamViewerLogic::GetSelectedCameraId(const ViewerItem* current) {
  if (!current || IsGroupNode(current)) return -1;
  return static_cast<int>(current->data);
}

bool IpCamViewerLogic::OnClick(const ViewerItem* item) {
  if (!item) return false;
  if (IsGroupNode(item)) return true;
  const int id = GetSelectedCameraId(item);
  if (id != -1) frame_.SendMainFrameNotify({MFN_SHOW_IPCAM_PROPS, std::int64_t{id}});
  return false;
}

void IpCamViewerLogic::OnDoubleClick(const ViewerItem* current) {
  if (!current || IsGroupNode(current) || !frame_.CanOpenWindowInActiveView()) return;
  // A camera window needs the full record, so a camera the manager no longer finds opens nothing.
  // Other sources open by identifier alone.
  if (IsCameraSource(current->data)) {
    IP_CAM_PARA camera{};
    if (TheIpCamManager().FindCamera(static_cast<int>(current->data), camera)) frame_.NewWindowForCamera(camera);
    return;
  }
  frame_.NewWindowForSource(current->data);
}

bool IpCamViewerLogic::BeginDrag(const ViewerItem* current) {
  const int id = GetSelectedCameraId(current);
  if (id < 0) return false;
  frame_.SendMainFrameNotify({MFN_SOURCE_DRAG, std::int64_t{id}});
  return true;
}

IpCamViewerLogic::Menu IpCamViewerLogic::MenuFor(const ViewerItem* item) const {
  Menu menu;
  if (!item || IsGroupNode(item)) return menu;
  // The remote-desktop sources offer no command.
  if (IsActiveSource(item->data)) return menu;
  menu.shown = menu.entries = true;
  if (IsCameraSource(item->data)) {
    TheIpCamManager().GetGroupNames(menu.moveTargets);
    // Names beyond the 41st have no command to stand for them. The order must stay that of the
    // manager, because MoveToGroup sends back only the position.
    if (menu.moveTargets.size() > kMoveTargets) menu.moveTargets.resize(kMoveTargets);
  }
  return menu;
}

// Compares addresses and does not read through item, so DeleteSelected can ask about an item that
// was removed with its group.
bool IpCamViewerLogic::Contains(const ViewerItem* item) const {
  bool found = false;
  tree_.ForEach([&](ViewerItem& candidate) { found = found || &candidate == item; });
  return found;
}

void IpCamViewerLogic::CamerasChanged() {
  FillTree();
  Shell().PostMainFrameNotify({MFN_REFRESH_INPUTS2, std::int64_t{0}});
}

void IpCamViewerLogic::DeleteSelected(const std::vector<const ViewerItem*>& selection) {
  CIpCamManager& cameras = TheIpCamManager();
  bool confirmed = false;
  bool deleted = false;
  for (const ViewerItem* item : selection) {
    // A camera whose group went earlier in this command went with it.
    if (!Contains(item)) continue;
    const bool group = IsGroupNode(item);
    // Only cameras and camera groups are deleted: the remote-desktop node and its
    // sources are no cameras, and removing them would ask the controller to
    // delete a camera or group of their name.
    if (group ? !cameras.IsKnownGroup(item->label) : !IsCameraSource(item->data)) continue;
    if (group && IsUngroupedGroup(item->label)) {
      Shell().ShowMessage(LoadResString(280) + item->label);
      // Ends the whole command, but deletions made before this item still lead to the refresh
      // below.
      break;
    }
    if (!confirmed) {
      const std::wstring question =
          group ? LoadResString(281) + L"[" + item->label + L"]?" : LoadResString(282) + L"[" + item->label + L"]？";
      // A No skips this item only, and the next one asks again; the first Yes covers the rest of
      // the selection.
      if (!Shell().AskYesNo(question, MessageIcon::Question)) continue;
      confirmed = true;
    }
    // Copied because removing the item from the tree destroys its label, which the manager call
    // still needs.
    const std::wstring name = item->label;
    if (group) {
      tree_.Remove(item);
      cameras.RemoveGroup(name);
    } else {
      IP_CAM_PARA camera{};
      // The group comes from the camera record and not from the parent node, since a filtered tree
      // lists cameras without parents.
      const std::wstring cameraGroup =
          cameras.FindCamera(static_cast<int>(item->data), camera) ? FieldText(camera.Group) : std::wstring();
      tree_.Remove(item);
      cameras.RemoveCamera(cameraGroup, name);
    }
    deleted = true;
  }
  // Also when the controller refused a removal: what it still lists shows again.
  if (deleted) CamerasChanged();
}

void IpCamViewerLogic::FindCameras(const FindDialogRunner& runDialog, const std::function<void()>& listed) {
  if (!ControllerTakesCommands()) return;
  if (TheAppState().FTP_TRANSFER_FLAG && runDialog) {
    // Cancelling the dialog does not cancel the search, which then runs with the record as it was.
    // Without needUser the earlier name and password stay in the record.
    if (const std::optional<FindIpcSetLogic> entered = runDialog(findRecord_)) {
      findRecord_.IsNeedUser = entered->needUser;
      if (entered->needUser) {
        SetFieldText(findRecord_.UserName, entered->userName);
        SetFieldText(findRecord_.Password, entered->password);
      }
    }
  }
  // The controller searches; the cameras it finds come with its camera list,
  // which is read at once so that the operator sees them.
  std::vector<IP_CAM_PARA> before;
  // Taken before the search, as the count reported at the end is the difference between two lists.
  TheIpCamManager().GetAllCameras(before);
  if (!Vela_FindIpCam(findRecord_)) {
    Shell().ShowMessageBox(LoadResString(kSearchFailedText) + LibraryLastError(), MessageIcon::Warning);
    return;
  }
  CamerasChanged();
  // Runs before the message box, so the new tree can be shown before the operator answers it.
  if (listed) listed();
  std::vector<IP_CAM_PARA> after;
  TheIpCamManager().GetAllCameras(after);
  // Signed arithmetic keeps a shrunken list from wrapping round: 12 before and 15 after give 3,
  // while 15 before and 12 after give -3, reported as 0.
  const long found = std::max<long>(static_cast<long>(after.size()) - static_cast<long>(before.size()), 0);
  Shell().ShowMessageBox(ReplacePlaceholder(LoadResString(kSearchDoneText), L"{count}", std::to_wstring(found)),
                         MessageIcon::Information);
}

void IpCamViewerLogic::Preview(const ViewerItem* current) {
  const int id = GetSelectedCameraId(current);
  if (id == -1) return;
  const SOURCE_ID source = static_cast<SOURCE_ID>(id);
  const SOURCE_ID kind = SourceKindOf(source);
  // Cameras and the third active kind are posted to the frame, while the first two active kinds
  // are sent through the frame hooks. Sources of other kinds are ignored.
  if (IsCameraSource(source) || kind == kSourceActive3) {
    Shell().PostMainFrameNotify({MFN_PREVIEW_SOURCE2, std::int64_t{id}});
  } else if (kind == kSourceActive1 || kind == kSourceActive2) {
    frame_.SendMainFrameNotify({MFN_PREVIEW_SOURCE, std::int64_t{id}});
  }
}

void IpCamViewerLogic::MoveToGroup(int commandId, const std::vector<const ViewerItem*>& selection) {
  CIpCamManager& cameras = TheIpCamManager();
  // Records are copied out first and the manager gets them in one call, before the refresh
  // destroys the selected items.
  std::vector<IP_CAM_PARA> moved;
  for (const ViewerItem* item : selection) {
    IP_CAM_PARA camera{};
    if (!IsGroupNode(item) && cameras.FindCamera(static_cast<int>(item->data), camera)) moved.push_back(camera);
  }
  // Command 365 means position 2, the third group name.
  cameras.ChangeGroup(moved, commandId - kFirstMoveCommand);
  CamerasChanged();
}

void IpCamViewerLogic::Filter(const std::wstring& text) {
  if (text.empty()) {
    FillTree();
    return;
  }
  // The result is a flat list of cameras without groups or remote desktops. The match is
  // case-sensitive and may lie anywhere in the name: "cam" finds "Webcam" but not "Cam 1".
  tree_.Clear();
  std::vector<IP_CAM_PARA> all;
  TheIpCamManager().GetAllCameras(all);
  for (const IP_CAM_PARA& camera : all) {
    const std::wstring name = FieldText(camera.Name);
    if (name.find(text) != std::wstring::npos) {
      tree_.Add(nullptr, name, kImageCamera, static_cast<SOURCE_ID>(camera.Id));
    }
  }
}
