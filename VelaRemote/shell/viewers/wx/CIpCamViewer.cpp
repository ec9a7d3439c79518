/*
 * Puts the camera tree on a panel with a tool bar and a filter box. Events are passed to the
 * logic, which changes its own tree; Sync then has the mirror bring the control into line, so a
 * change of the logic's tree needs a Sync after it. In the other direction the mirror translates
 * the control's item ids into the logic's items. The camera dialog reports back through
 * DialogHooks and takes the same path.
 */
#include "CIpCamViewer.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "CClassTreeWnd.h"
#include "CDialogAddIpCamera.h"
#include "CDialogFindIpcSet.h"
#include "CommandIds.h"
#include "GlobalHelpers.h"
#include "SourceDragImage.h"
#include "ViewerFrameHooks.h"
#include "ViewerImages.h"
#include "ViewerLabels.h"
#include "ViewerToolBar.h"

// The camera dialog changes the logic's items; the window shows them afterwards.
class CIpCamViewer::DialogHooks final : public IpCamViewerHooks {
 public:
  explicit DialogHooks(CIpCamViewer& viewer) : viewer_(viewer) {}
  // Goes through the viewer and not straight to the logic, so that the control is synchronised as
  // well.
  void FillTree() override { viewer_.FillTree(); }

 private:
  CIpCamViewer& viewer_;
};

// Members are built in the order the class declares them, and mirror_ dereferences tree_, so tree_
// must be declared before it.
CIpCamViewer::CIpCamViewer(wxWindow* parent, ViewerFrameHooks& frame, wxWindowID id)
    : wxPanel(parent, id),
      logic_(frame),
      hooks_(std::make_unique<DialogHooks>(*this)),
      toolBar_(
          new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS)),
      filter_(new wxTextCtrl(this, IDC_FILTER)),
      clear_(new wxButton(this, IDC_CLEAR_FILTER, ViewerLabel(ViewerText::kClearFilter), wxDefaultPosition,
                          wxSize(37, -1))),
      tree_(new CClassTreeWnd(this, IDC_TREE, signals_, wxDefaultPosition, wxDefaultSize,
                              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_NONE)),
      images_(MakeCameraTreeImages()),
      mirror_(*tree_),
      runDialog_([](wxDialog& dialog) { return dialog.ShowModal(); }) {
  // SetImageList leaves ownership with the viewer, so images_ must outlive the control.
  tree_->SetImageList(images_.get());
  AddViewerTools(*toolBar_, IpCamViewerTools());

  auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
  filterRow->Add(filter_, 1, wxLEFT | wxALIGN_CENTER_VERTICAL, 1);
  filterRow->Add(clear_, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(toolBar_, 0, wxEXPAND);
  sizer->Add(filterRow, 0, wxEXPAND | wxBOTTOM, 1);
  sizer->Add(tree_, 1, wxEXPAND | wxALL, 1);
  SetSizer(sizer);
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));

  Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { OpenCameraDialog(-1); }, WxIdOfCommand(ID_ADD));
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        // A group node has no camera to edit, and without a focused item there is nothing to open.
        if (const ViewerItem* item = Current(); item && !IpCamViewerLogic::IsGroupNode(item)) {
          OpenCameraDialog(static_cast<int>(item->data));
        }
      },
      WxIdOfCommand(ID_EDIT));
  Bind(
      wxEVT_TOOL,
      [this](wxCommandEvent&) {
        // The selected items are gathered before the deletion and must not be used after it; the
        // control shows the old tree until Sync.
        logic_.DeleteSelected(SelectedItems());
        Sync();
      },
      WxIdOfCommand(ID_DELETE));
  Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { OnFind(); }, WxIdOfCommand(ID_FIND));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { logic_.Preview(Current()); }, WxIdOfCommand(ID_PREVIEW));
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        // The event carries a wx id, which is turned back into the command number whose offset
        // from kFirstMoveCommand tells the target group.
        logic_.MoveToGroup(CommandOfWxId(event.GetId()), SelectedItems());
        Sync();
      },
      WxIdOfCommand(IpCamViewerLogic::kFirstMoveCommand), WxIdOfCommand(IpCamViewerLogic::kLastMoveCommand));
  filter_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    logic_.Filter(filter_->GetValue().ToStdWstring());
    Sync();
  });
  clear_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // Emptying the box rebuilds the tree through the filter.
    filter_->Clear();
  });

  tree_->Bind(EVT_MULTITREE_CLICK, &CIpCamViewer::OnClick, this);
  tree_->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CIpCamViewer::OnRightClick, this);
  // The camera viewer shows a tree alone.
  for (const ViewerGesture& gesture : IpCamViewerGestures()) {
    // Each gesture in the table binds one handler; whatever is not a drag is taken as a double
    // click.
    if (gesture.gesture == ItemGesture::kDrag) {
      tree_->Bind(wxEVT_TREE_BEGIN_DRAG, &CIpCamViewer::OnBeginDrag, this);
    } else {
      tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED,
                  [this](wxTreeEvent& event) { logic_.OnDoubleClick(mirror_.ItemOf(event.GetItem())); });
    }
  }
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { tree_->SetFocus(); });
}

// Members are destroyed before the wxPanel base, which would otherwise delete the children only
// after images_ and mirror_ were gone.
CIpCamViewer::~CIpCamViewer() {
  // The tree goes before the image list it shows.
  DestroyChildren();
}

void CIpCamViewer::FillTree() {
  logic_.FillTree();
  Sync();
}

void CIpCamViewer::FillRemoteDesktop() {
  logic_.FillRemoteDesktop();
  mirror_.Sync(logic_.Tree(), true);
}

int CIpCamViewer::GetSelectedCameraId() const { return IpCamViewerLogic::GetSelectedCameraId(Current()); }

void CIpCamViewer::Sync() { mirror_.Sync(logic_.Tree()); }

// Editing and previewing act on this one focused item, while deleting and moving act on the whole
// selection.
const ViewerItem* CIpCamViewer::Current() const { return mirror_.ItemOf(tree_->GetFocusedItem()); }

std::vector<const ViewerItem*> CIpCamViewer::SelectedItems() const {
  std::vector<wxTreeItemId> ids;
  tree_->GetSelectedList(ids);
  std::vector<const ViewerItem*> items;
  for (const wxTreeItemId& id : ids) {
    // An id the mirror has no item for is skipped, so callers get no null pointers.
    if (const ViewerItem* item = mirror_.ItemOf(id)) items.push_back(item);
  }
  return items;
}

void CIpCamViewer::OnClick(wxTreeEvent& event) {
  int flags = 0;
  const wxTreeItemId id = tree_->HitTest(event.GetPoint(), flags);
  // Only a hit on the icon, the label or the state icon counts; a click on blank space does
  // nothing.
  if (!id.IsOk() ||
      (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON)) == 0) {
    return;
  }
  if (logic_.OnClick(mirror_.ItemOf(id))) mirror_.ToggleBranch(id);
}

void CIpCamViewer::OnRightClick(wxTreeEvent& event) {
  const ViewerItem* item = mirror_.ItemOf(event.GetItem());
  const IpCamViewerLogic::Menu menu = logic_.MenuFor(item);
  if (!menu.shown) return;
  // The clicked item is selected first because the delete and move commands read the selection and
  // not this event.
  tree_->SetItemState(event.GetItem(), kTreeItemSelected, kTreeItemSelected);
  wxMenu popup;
  popup.Append(WxIdOfCommand(ID_EDIT), ViewerLabel(ViewerText::kEdit));
  popup.Append(WxIdOfCommand(ID_DELETE), ViewerLabel(ViewerText::kDelete));
  popup.Append(WxIdOfCommand(ID_PREVIEW), ViewerLabel(ViewerText::kPreview));
  if (!menu.moveTargets.empty()) {
    auto* groups = new wxMenu;
    for (std::size_t i = 0; i < menu.moveTargets.size(); ++i) {
      // The position in moveTargets becomes the command: the third group gets kFirstMoveCommand +
      // 2. The constructor binds these commands as one range, so they must stay within
      // kLastMoveCommand.
      groups->Append(WxIdOfCommand(IpCamViewerLogic::kFirstMoveCommand + static_cast<int>(i)), menu.moveTargets[i]);
    }
    // The popup takes ownership of the submenu and deletes it with itself.
    popup.AppendSubMenu(groups, LoadResString(283));
  }
  // The menu's Delete is the toolbar's command.
  popup.Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        wxCommandEvent remove(wxEVT_TOOL, WxIdOfCommand(ID_DELETE));
        // Runs the handler bound in the constructor. The menu's own event is not skipped, so it
        // ends here and the deletion happens once.
        ProcessWindowEvent(remove);
      },
      WxIdOfCommand(ID_DELETE));
  // Returns only once the menu is closed, so the popup can live on the stack.
  PopupMenu(&popup);
}

void CIpCamViewer::OnBeginDrag(wxTreeEvent& event) {
  const ViewerItem* item = mirror_.ItemOf(event.GetItem());
  // A true answer has to mean a real item, since its data is read next.
  if (!logic_.BeginDrag(item)) return;
  // The picture is the source viewer's list picture of the same source, which the frame makes.
  const wxBitmap picture = dragPicture_ ? dragPicture_(item->data) : wxBitmap();
  // Without a usable picture the drag goes on, just with no image under the pointer.
  if (picture.IsOk()) SourceDragImage::Get().Begin(tree_, picture);
}

void CIpCamViewer::OpenCameraDialog(int cameraId) {
  // The hooks let the dialog refresh the tree while it is still open. An id of -1 comes from the
  // Add tool, any other from the camera being edited.
  CDialogAddIpCamera dialog(this, hooks_.get());
  dialog.SetCameraId(cameraId);
  runDialog_(dialog);
}

void CIpCamViewer::OnFind() {
  logic_.FindCameras(
      [this](const S_FIND_IPCAM& record) -> std::optional<FindIpcSetLogic> {
        CDialogFindIpcSet dialog(record, this);
        // Closing the dialog with anything but OK hands the logic an empty answer for this record.
        if (runDialog_(dialog) != wxID_OK) return std::nullopt;
        // Starts from the found record and lays the entered login over it, copied out before the
        // dialog goes away.
        FindIpcSetLogic entered(record);
        entered.needUser = dialog.GetNeedUser();
        entered.userName = dialog.GetUserName();
        entered.password = dialog.GetPassword();
        return entered;
      },
      [this] { Sync(); });
}
