/*
 * Shows one set of video sources as a tree or as a list and passes what the operator does with
 * them to VideoViewerLogic. The logic holds the items; Sync copies them to the controls, through
 * mirror_ for the tree and row by row for the list. Events travel the other way: a tree item is
 * turned back into its logic item by mirror_, a list row into its source by the item data stored
 * in Sync. Menu commands work on the focused tree item and the selected list row, so a right click
 * has to set these before the menu opens.
 */
#include "CVideoViewer.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "CClassTreeWnd.h"
#include "CListCtrlExtra.h"
#include "CommandIds.h"
#include "ListItemClicks.h"
#include "SourceDragImage.h"
#include "SourceImages.h"
#include "ViewerImages.h"
#include "ViewerLabels.h"
#include "ViewerToolBar.h"

// signals_ is declared before tree_ in the header, because the tree is constructed with it.
CVideoViewer::CVideoViewer(wxWindow* parent, ViewerFrameHooks& frame, wxWindowID id)
    : wxPanel(parent, id),
      logic_(frame),
      toolBar_(
          new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS)),
      tree_(new CClassTreeWnd(this, IDC_TREE, signals_, wxDefaultPosition, wxDefaultSize,
                              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_NONE)),
      list_(new CListCtrlExtra(this, IDC_LIST, wxDefaultPosition, wxDefaultSize,
                               wxLC_LIST | wxLC_SINGLE_SEL | wxBORDER_NONE)),
      treeImages_(MakeSourceTreeImages()),
      largeImages_(MakeSourceImages(32)),
      smallImages_(MakeSourceImages(16)),
      mirror_(*tree_) {
  // The controls do not own these image lists; the members keep them alive.
  tree_->SetImageList(treeImages_.get());
  list_->SetImageList(largeImages_.get(), wxIMAGE_LIST_NORMAL);
  list_->SetImageList(smallImages_.get(), wxIMAGE_LIST_SMALL);

  AddViewerTools(*toolBar_, VideoViewerTools());

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(toolBar_, 0, wxEXPAND);
  // The tree and the list fill the rest inside a 1-pixel frame.
  sizer->Add(tree_, 1, wxEXPAND | wxALL, 1);
  sizer->Add(list_, 1, wxEXPAND | wxALL, 1);
  SetSizer(sizer);
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));

  for (int mode : {ID_TREE_MODE, ID_LIST_MODE, ID_ICON_MODE}) {
    Bind(
        wxEVT_TOOL,
        [this, mode](wxCommandEvent&) {
          // The three ids must stay consecutive and in the order of the logic's view modes:
          // ID_ICON_MODE, 32833, less ID_TREE_MODE, 32831, gives mode 2.
          logic_.SetViewMode(mode - ID_TREE_MODE);
          ShowMode();
        },
        WxIdOfCommand(mode));
    Bind(
        wxEVT_UPDATE_UI,
        [this, mode](wxUpdateUIEvent& event) { event.Check(logic_.GetViewMode() == mode - ID_TREE_MODE); },
        WxIdOfCommand(mode));
  }
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Refill(true, true); }, WxIdOfCommand(ID_REFRESH));
  Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(VideoViewerLogic::HasVideoInputRight()); },
      WxIdOfCommand(ID_DELETE_COMBINED));
  // Both the tree's and the list's current source are handed over, and the logic decides between
  // them.
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { logic_.ShowImageAttribute(TreeCurrent(), ListSelected()); },
      WxIdOfCommand(ID_IMAGE_ATTRIBUTE));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { logic_.PreviewImage(TreeCurrent(), ListSelected()); },
      WxIdOfCommand(ID_IMAGE_PREVIEW));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OnDeleteCombined(); }, WxIdOfCommand(ID_DELETE_COMBINED));

  tree_->Bind(EVT_MULTITREE_CLICK, &CVideoViewer::OnTreeClick, this);
  tree_->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CVideoViewer::OnTreeRightClick, this);
  for (const ViewerGesture& gesture : VideoViewerGestures()) BindGesture(gesture);
  // A click shows the source's properties, also for the source already selected; the keys only move the selection.
  BindItemClick(*list_, [this](long item) { logic_.OnListClick(static_cast<SOURCE_ID>(list_->GetItemData(item))); });
  list_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CVideoViewer::OnListRightClick, this);
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { tree_->SetFocus(); });
  ShowMode();
}

// Each gesture is bound to one event of one control, and what is not a drag is bound as a double
// click. wxWidgets sends the activated events for the Enter key too, so that key takes the same
// path.
void CVideoViewer::BindGesture(const ViewerGesture& gesture) {
  const bool tree = gesture.view == ItemView::kTree;
  if (gesture.gesture == ItemGesture::kDrag) {
    if (tree) return tree_->Bind(wxEVT_TREE_BEGIN_DRAG, &CVideoViewer::OnTreeBeginDrag, this);
    return list_->Bind(wxEVT_LIST_BEGIN_DRAG, &CVideoViewer::OnListBeginDrag, this);
  }
  if (tree) {
    return tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
      if (const ViewerItem* item = mirror_.ItemOf(event.GetItem())) logic_.OnDoubleClick(false, item->data);
    });
  }
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
    logic_.OnDoubleClick(true, static_cast<SOURCE_ID>(list_->GetItemData(event.GetIndex())));
  });
}

// Members are destroyed before the base class, which would otherwise destroy the children last,
// after signals_ and the image lists.
CVideoViewer::~CVideoViewer() {
  // The controls go before the image lists they show.
  DestroyChildren();
}

// In tree mode the list is only hidden and keeps its old style until it is next shown.
void CVideoViewer::ShowMode() {
  const int mode = logic_.GetViewMode();
  tree_->Show(mode == VideoViewerLogic::kTree);
  list_->Show(mode != VideoViewerLogic::kTree);
  if (mode != VideoViewerLogic::kTree) {
    // Both view bits are cleared before one is set, since a list control can have only one view at
    // a time.
    list_->SetWindowStyleFlag((list_->GetWindowStyleFlag() & ~(wxLC_LIST | wxLC_ICON)) |
                              (mode == VideoViewerLogic::kList ? wxLC_LIST : wxLC_ICON));
    // Changing the style empties a list; it is filled again.
    Sync();
  }
  Layout();
}

// The signal information is brought up to date first, so that the tree is rebuilt and drawn with
// the new state.
void CVideoViewer::Refill(bool withCombinedVideos, bool withList) {
  signals_.Refresh();
  logic_.Refill(withCombinedVideos, withList);
  Sync();
}

void CVideoViewer::FillList() {
  logic_.FillList();
  Sync();
}

// The tree is rebuilt only when its version changed, but the list is filled each time, because
// ShowMode needs that after a change of style even if the logic's items are the same. Refilling
// drops the list's selection.
void CVideoViewer::Sync() {
  mirror_.Sync(logic_.Tree());
  list_->Freeze();
  list_->DeleteAllItems();
  long index = 0;
  for (const ViewerListItem& item : logic_.List()) {
    const long at = list_->InsertItem(index++, item.label, item.image);
    // The source id travels with the row, so the handlers can find the source from the row's index
    // alone.
    list_->SetItemData(at, static_cast<long>(item.data));
  }
  list_->Thaw();
}

// Uses the focused item rather than the selection, which gives a single item to act on; nullopt
// when there is none or it has no logic item.
std::optional<SOURCE_ID> CVideoViewer::TreeCurrent() const {
  const ViewerItem* item = mirror_.ItemOf(tree_->GetFocusedItem());
  return item ? std::optional<SOURCE_ID>(item->data) : std::nullopt;
}

// The search starts before the first row; -1 means that nothing is selected.
long CVideoViewer::ListSelection() const { return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

std::optional<SOURCE_ID> CVideoViewer::ListSelected() const {
  const long index = ListSelection();
  return index >= 0 ? std::optional<SOURCE_ID>(static_cast<SOURCE_ID>(list_->GetItemData(index))) : std::nullopt;
}

int CVideoViewer::GetSelectedSource(int excludedKind) const {
  // Only 3 turns the exclusion on; any other number, such as 0 or 2, passes false.
  return logic_.GetSelectedSource(TreeCurrent(), ListSelected(), excludedKind == 3);
}

wxBitmap CVideoViewer::CreateDragImage(SOURCE_ID id) {
  // Goes through long just as Sync does when it stores the id, so that both values undergo the
  // same conversion and compare equal.
  const long index = list_->FindItem(-1, static_cast<wxUIntPtr>(static_cast<long>(id)));
  return index >= 0 ? list_->CreateDragPicture(index) : wxBitmap();
}

void CVideoViewer::OnTreeClick(wxTreeEvent& event) {
  int flags = 0;
  const wxTreeItemId id = tree_->HitTest(event.GetPoint(), flags);
  // Clicks on the expand button, the indent or empty space end here; only the picture and the
  // label count.
  if (!id.IsOk() || (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL)) == 0) return;
  const ViewerItem* item = mirror_.ItemOf(id);
  if (item && logic_.OnTreeClick(item->data)) mirror_.ToggleBranch(id);
}

void CVideoViewer::OnTreeRightClick(wxTreeEvent& event) {
  const ViewerItem* item = mirror_.ItemOf(event.GetItem());
  if (!item) return;
  const VideoViewerLogic::Menu menu = logic_.MenuFor(false, item->data);
  if (menu == VideoViewerLogic::Menu::None) return;
  // Selects and focuses the clicked item before the menu opens, since the menu's commands find
  // their source through TreeCurrent.
  tree_->SetItemState(event.GetItem(), kTreeItemSelected | kTreeItemFocused, kTreeItemSelected | kTreeItemFocused);
  ShowMenu(menu);
}

void CVideoViewer::OnListRightClick(wxListEvent& event) {
  // The row's index may be used without a check for a missing menu, as ShowMenu returns at once
  // for None.
  ShowMenu(logic_.MenuFor(true, static_cast<SOURCE_ID>(list_->GetItemData(event.GetIndex()))));
}

void CVideoViewer::ShowMenu(VideoViewerLogic::Menu menu) {
  wxMenu popup;
  switch (menu) {
    case VideoViewerLogic::Menu::None: return;
    case VideoViewerLogic::Menu::CombinedVideo:
      // Only Delete: editing a combined video has nothing to do here.
      popup.Append(WxIdOfCommand(ID_DELETE_COMBINED), ViewerLabel(ViewerText::kDelete));
      break;
    case VideoViewerLogic::Menu::Source:
      popup.Append(WxIdOfCommand(ID_IMAGE_ATTRIBUTE), ViewerLabel(ViewerText::kImageAttribute));
      popup.Append(WxIdOfCommand(ID_IMAGE_PREVIEW), ViewerLabel(ViewerText::kImagePreview));
      break;
    case VideoViewerLogic::Menu::PreviewOnly:
      popup.Append(WxIdOfCommand(ID_IMAGE_PREVIEW), ViewerLabel(ViewerText::kImagePreview));
      break;
  }
  PopupMenu(&popup);
}

void CVideoViewer::OnTreeBeginDrag(wxTreeEvent& event) {
  const ViewerItem* item = mirror_.ItemOf(event.GetItem());
  // The logic can refuse the drag, and then no picture is made.
  if (!item || !logic_.BeginTreeDrag(item->data)) return;
  // The picture comes from the list even while the tree is shown. If the list has no row for this
  // source, the drag that the logic has begun goes on without one.
  const wxBitmap picture = CreateDragImage(item->data);
  if (picture.IsOk()) SourceDragImage::Get().Begin(tree_, picture);
}

void CVideoViewer::OnListBeginDrag(wxListEvent& event) {
  logic_.BeginListDrag(static_cast<SOURCE_ID>(list_->GetItemData(event.GetIndex())));
  SourceDragImage::Get().Begin(list_, list_->CreateDragPicture(event.GetIndex()));
}

// The row's index serves as an index into the logic's list, which holds because Sync inserts the
// rows in that order. The controls are rebuilt only if the logic reports a change.
void CVideoViewer::OnDeleteCombined() {
  const long index = ListSelection();
  const ViewerItem* item = mirror_.ItemOf(tree_->GetFocusedItem());
  if (logic_.DeleteCombinedVideo(item, index >= 0 ? std::optional<std::size_t>(index) : std::nullopt)) Sync();
}
