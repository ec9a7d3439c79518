/*
 * Carries data between the user list, the name, role and rights controls, and logic_, which holds
 * the fields and makes the changes. The handlers that change something first store the controls
 * with ControlsToFields and then call logic_; a new role or selection is shown again with
 * FieldsToControls. The list's rows and logic_.rows run in the same order, so a row index is
 * passed from one to the other unchanged.
 */
#include "CDialogUserManage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>

#include "CDialogModifyPassword.h"
#include "DialogLayout.h"
#include "GlobalHelpers.h"

namespace {

constexpr unsigned kUserNameColumnText = 234;
constexpr unsigned kRoleColumnText = 235;
constexpr int kRoleColumn = 1;
// The twelve boxes fill four lines of three from left to right, so "Screen group 4" starts the
// second line.
constexpr int kRightColumns = 3;
// Room beside a column's text: the list and its header draw their texts inset
// and cut a text that does not fit with an ellipsis.
constexpr int kColumnTextMargin = 16;

using Right = UserManageLogic::RightBox;

// The id is both the control's id and its key in rights_, so it must be unique among the boxes: a
// repeated one would replace the earlier box in the map.
struct BoxLabel {
  int id;
  const char* label;
};
// In the order they are set out, the three boxes that are never read among them.
const BoxLabel kBoxes[] = {
    {Right::kScreenGroup1, "Screen group 1"},
    {CDialogUserManage::IDC_SCREEN_GROUP2, "Screen group 2"},
    {CDialogUserManage::IDC_SCREEN_GROUP3, "Screen group 3"},
    {CDialogUserManage::IDC_SCREEN_GROUP4, "Screen group 4"},
    {Right::kWebSwitch, "WEB modal switch"},
    {Right::kWebControl, "WEB all control"},
    {Right::kModalManage, "Modal management"},
    {Right::kScreenSetting, "Screen set"},
    {Right::kBackground, "Background management"},
    {Right::kOsdText, "Subtitle management"},
    {Right::kVideoInput, "Video source management"},
    {Right::kUserManage, "User management"},
};

// Gives nullopt when the dialog ends with anything but OK, which keeps a cancelled question apart
// from an empty password.
std::optional<std::wstring> AskNewUsersPassword(wxWindow* parent, const std::wstring& name) {
  CDialogModifyPassword dialog(0, parent);
  dialog.SetUserName(name);
  if (dialog.DoModal() != wxID_OK) return std::nullopt;
  return dialog.GetNewPassword();
}

}  // namespace

CDialogUserManage::CDialogUserManage(wxWindow* parent)
    : VelaDialog(parent, IDD, "User management"),
      logic_([this](const std::wstring& name) { return AskNewUsersPassword(this, name); }) {
  DialogLayout layout(this);
  users_ = new wxListCtrl(this, IDC_USER_LIST, wxDefaultPosition, wxDefaultSize,
                          wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
  users_->AppendColumn(wxString(LoadResString(kUserNameColumnText)), wxLIST_FORMAT_LEFT, FromDIP(115));
  // No width yet: FitRoleColumn sets it once logic_ can name the roles.
  users_->AppendColumn(wxString(LoadResString(kRoleColumnText)), wxLIST_FORMAT_LEFT);
  users_->SetMinSize(wxSize(FromDIP(240), FromDIP(150)));
  userName_ = layout.Edit(IDC_USER_NAME);
  role_ = layout.DropList(IDC_ROLE);

  auto* boxes = new wxGridSizer(kRightColumns, FromDIP(4), FromDIP(12));
  for (const BoxLabel& box : kBoxes) {
    wxCheckBox* check = layout.Check(box.id, box.label);
    boxes->Add(check);
    rights_[box.id] = check;
  }
  auto* changes = new wxBoxSizer(wxHORIZONTAL);
  for (wxButton* button :
       {layout.Button(IDC_ADD, "Add"), layout.Button(IDC_DELETE, "Delete"), layout.Button(IDC_MODIFY, "Modify")}) {
    changes->Add(button, 0, wxRIGHT, FromDIP(6));
  }

  layout.Wide(users_, 1);
  layout.Row("Username:", {userName_});
  layout.Row("Role:", {role_});
  layout.Wide(boxes);
  layout.Wide(changes);
  layout.Buttons({layout.Button(IDC_VIDEO_JURISDICTION, "Video source jurisdiction"),
                  layout.Button(IDC_MODAL_JURISDICTION, "Modal jurisdiction"), layout.Button(wxID_CANCEL, "Close")});
  layout.Finish();

  users_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
  users_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
  role_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    // The controls are stored before the template is applied, because FieldsToControls then
    // rewrites the name box too and would otherwise drop a name just typed.
    ControlsToFields();
    logic_.ApplyRoleTemplate(role_->GetSelection());
    FieldsToControls();
  });
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        ControlsToFields();
        // The new user is the last of rows and goes to the end of the list, which keeps the
        // indexes equal. AppendRow fills the name column alone, so ShowRoles has to follow.
        if (logic_.Add()) {
          AppendRow(logic_.rows.back());
          ShowRoles();
        }
      },
      IDC_ADD);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        ControlsToFields();
        // A negative result means that no row was removed. Otherwise the same index is taken out
        // of the list, so that the rows below it still match logic_.rows.
        const int removed = logic_.Delete();
        if (removed >= 0) users_->DeleteItem(removed);
      },
      IDC_DELETE);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        ControlsToFields();
        if (logic_.Modify()) ShowRoles();
      },
      IDC_MODIFY);
  // What a user may see of the sources and modals is not set here.
  Bind(
      wxEVT_BUTTON, [](wxCommandEvent&) {}, IDC_VIDEO_JURISDICTION);
  Bind(
      wxEVT_BUTTON, [](wxCommandEvent&) {}, IDC_MODAL_JURISDICTION);
}

// The order matters: Init comes before everything read from logic_, the role names are in the box
// before FieldsToControls selects one, and the rows are in the list before ShowRoles, which runs
// over the list's own row count.
void CDialogUserManage::InitControls() {
  logic_.Init();
  for (const std::wstring& name : logic_.RoleNames()) role_->Append(wxString(name));
  FitRoleColumn();
  for (const std::wstring& name : logic_.rows) AppendRow(name);
  ShowRoles();
  FieldsToControls();
}

void CDialogUserManage::AppendRow(const std::wstring& name) {
  users_->InsertItem(users_->GetItemCount(), wxString(name));
}

void CDialogUserManage::ShowRoles() {
  for (int row = 0; row < users_->GetItemCount(); ++row) users_->SetItem(row, 1, wxString(logic_.RoleText(row)));
}

void CDialogUserManage::FitRoleColumn() {
  // Every role a row can show is one of the names offered.
  int widest = users_->GetTextExtent(wxString(LoadResString(kRoleColumnText))).x;
  for (const std::wstring& name : logic_.RoleNames())
    widest = std::max(widest, users_->GetTextExtent(wxString(name)).x);
  // At 100 % scaling, a header 30 pixels wide and role names of 40 and 62 pixels give a column of
  // 62 + 16 = 78 pixels.
  users_->SetColumnWidth(kRoleColumn, widest + FromDIP(kColumnTextMargin));
}

// Bound to both selecting and deselecting, so a move from one user to another can run it more than
// once. With nothing selected GetNextItem returns -1, and SelectRow is called with that.
void CDialogUserManage::OnSelectionChanged() {
  ControlsToFields();
  logic_.SelectRow(static_cast<int>(users_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
  ShowRoles();
  FieldsToControls();
}

void CDialogUserManage::FieldsToControls() {
  userName_->ChangeValue(wxString(logic_.userName));
  // With three roles offered, 0 to 2 are selected, while -1 or 3 leaves the box without a choice;
  // an index outside the list is not valid for SetSelection.
  role_->SetSelection(logic_.role >= 0 && logic_.role < static_cast<int>(role_->GetCount()) ? logic_.role
                                                                                            : wxNOT_FOUND);
  // Each id in logic_.checked needs its box in kBoxes, since at() throws std::out_of_range for a
  // missing one.
  for (const auto& [id, on] : logic_.checked) rights_.at(id)->SetValue(on);
  rights_.at(Right::kScreenGroup1)->Enable(logic_.screenGroup1Enabled);
  rights_.at(Right::kUserManage)->Enable(logic_.userManageEnabled);
  FindWindow(IDC_DELETE)->Enable(logic_.changeButtonsEnabled);
  FindWindow(IDC_MODIFY)->Enable(logic_.changeButtonsEnabled);
  FindWindow(IDC_VIDEO_JURISDICTION)->Enable(logic_.jurisdictionEnabled);
  FindWindow(IDC_MODAL_JURISDICTION)->Enable(logic_.jurisdictionEnabled);
}

void CDialogUserManage::ControlsToFields() {
  logic_.userName = ControlText(userName_);
  // A role outside the list is shown without a choice and kept.
  if (role_->GetSelection() != wxNOT_FOUND) logic_.role = role_->GetSelection();
  for (auto& [id, on] : logic_.checked) on = rights_.at(id)->GetValue();
}
