/*
 * Shows the fields of AddIpCameraLogic in controls and copies them back when the user acts. The
 * camera id has to be set before the dialog is shown, because InitControls creates the logic from
 * it, and the resulting mode decides the title, the button label and which controls are usable.
 * FieldsToControls and ControlsToFields are mirror images and must be kept in step when a field is
 * added. "Add" copies the controls into the fields and then applies them; "Add group" runs another
 * dialog and refreshes only the group list.
 */
#include "CDialogAddIpCamera.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "CDialogIpCamGroupManage.h"
#include "DialogFields.h"
#include "DialogLayout.h"
#include "GlobalHelpers.h"

namespace {

constexpr unsigned kAnonymousText = 210;
constexpr unsigned kIdentityText = 211;
constexpr unsigned kModifyTitleText = 514;
constexpr unsigned kSaveText = 515;

// Any ending other than OK gives nullopt, which OnAddGroup takes as no change.
std::optional<std::wstring> RunCameraGroupDialog(wxWindow* owner) {
  CDialogIpCamGroupManage dialog(owner);
  if (dialog.DoModal() != wxID_OK) return std::nullopt;
  return dialog.GetNewGroupName();
}

wxString NumberText(int value) { return wxString::Format("%d", value); }

}  // namespace

// The group runner defaults to the real dialog, owned by this one, and can be replaced through
// SetGroupDialogRunner.
CDialogAddIpCamera::CDialogAddIpCamera(wxWindow* parent, IpCamViewerHooks* viewer)
    : VelaDialog(parent, IDD, "Add IP camera"),
      viewer_(viewer),
      runGroupDialog_([this] { return RunCameraGroupDialog(this); }) {
  DialogLayout layout(this);
  name_ = layout.Edit(IDC_NAME);
  group_ = layout.DropList(IDC_GROUP);
  // The order matters: the stored transfer mode is the index plus 1, so "RTP/UDP" is 1 and "RTP
  // over RTSP(TCP)" is 2.
  transport_ = layout.DropList(IDC_TRANSPORT, {L"RTP/UDP", L"RTP over RTSP(TCP)"});
  mainUrl_ = layout.Edit(IDC_MAIN_URL);
  mainWidth_ = layout.NumberEdit(IDC_MAIN_WIDTH);
  mainHeight_ = layout.NumberEdit(IDC_MAIN_HEIGHT);
  subUrl_ = layout.Edit(IDC_SUB_URL);
  subWidth_ = layout.NumberEdit(IDC_SUB_WIDTH);
  subHeight_ = layout.NumberEdit(IDC_SUB_HEIGHT);
  // Ordered like the transport list: index 0 is stored as authentication mode 1, index 1 as mode
  // 2.
  auth_ = layout.DropList(IDC_AUTH, {LoadResString(kAnonymousText), LoadResString(kIdentityText)});
  userName_ = layout.Edit(IDC_USER_NAME);
  password_ = layout.Edit(IDC_PASSWORD, wxTE_PASSWORD);
  mainUrl_->SetMinSize(wxSize(FromDIP(320), -1));

  layout.Row("Name:", {name_});
  layout.Row("Group:", {group_, layout.Button(IDC_ADD_GROUP, "Add group")});
  layout.Row("Transport:", {transport_});
  layout.Row("Main stream:", {mainUrl_});
  layout.Row("Main width, height:", {mainWidth_, mainHeight_});
  layout.Row("Sub stream:", {subUrl_});
  layout.Row("Sub width, height:", {subWidth_, subHeight_});
  layout.Row("Authentication:", {auth_});
  layout.Row("User name:", {userName_});
  layout.Row("Password:", {password_});
  layout.Buttons({layout.Button(IDC_ADD, "Add"), layout.Button(wxID_OK, "Close")});
  layout.Finish();

  Bind(wxEVT_BUTTON, &CDialogAddIpCamera::OnAdd, this, IDC_ADD);
  Bind(wxEVT_BUTTON, &CDialogAddIpCamera::OnAddGroup, this, IDC_ADD_GROUP);
  // "Close" carries wxID_OK but applies nothing; whatever was typed since the last "Add" is
  // dropped.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_OK); }, wxID_OK);
}

void CDialogAddIpCamera::InitControls() {
  // Created here and not in the constructor, since SetCameraId may still change the id after
  // construction. Every method that uses `logic_` therefore relies on InitControls having run.
  logic_.emplace(cameraId_, viewer_);
  logic_->Init();
  // The groups must be in the list before FieldsToControls, as SetStringSelection can only choose
  // an entry that is there.
  FillGroups();
  switch (logic_->GetMode()) {
    case AddIpCameraLogic::Mode::Add: break;
    case AddIpCameraLogic::Mode::Modify:
      SetTitle(wxString(LoadResString(kModifyTitleText)));
      FindWindow(IDC_ADD)->SetLabel(wxString(LoadResString(kSaveText)));
      break;
    case AddIpCameraLogic::Mode::RemoteDesktop:
      // Only the sizes of such an item are shown; nothing about it can be sent from here.
      for (int id : {IDC_ADD, IDC_GROUP, IDC_ADD_GROUP, IDC_NAME, IDC_TRANSPORT, IDC_MAIN_URL, IDC_SUB_URL, IDC_AUTH,
                     IDC_USER_NAME, IDC_PASSWORD}) {
        FindWindow(id)->Disable();
      }
      break;
  }
  FieldsToControls();
}

void CDialogAddIpCamera::FillGroups() {
  group_->Clear();
  for (const std::wstring& group : logic_->Groups()) group_->Append(wxString(group));
}

void CDialogAddIpCamera::FieldsToControls() {
  const IpCameraFields& fields = logic_->fields;
  // ChangeValue, unlike SetValue, raises no text event, so filling the boxes does not look like
  // typing.
  name_->ChangeValue(fields.name);
  group_->SetStringSelection(wxString(fields.group));
  // Mode 1 selects index 0. A mode of 0 gives -1, which is wxNOT_FOUND and leaves the list without
  // a choice.
  transport_->SetSelection(fields.transferMode - 1);
  mainUrl_->ChangeValue(fields.mainUrl);
  mainWidth_->ChangeValue(NumberText(fields.mainWidth));
  mainHeight_->ChangeValue(NumberText(fields.mainHeight));
  subUrl_->ChangeValue(fields.subUrl);
  subWidth_->ChangeValue(NumberText(fields.subWidth));
  subHeight_->ChangeValue(NumberText(fields.subHeight));
  auth_->SetSelection(fields.authMode - 1);
  userName_->ChangeValue(fields.userName);
  password_->ChangeValue(fields.password);
}

void CDialogAddIpCamera::ControlsToFields() {
  IpCameraFields& fields = logic_->fields;
  fields.name = ControlText(name_);
  fields.group = group_->GetStringSelection().ToStdWstring();
  // The reverse of the mapping in FieldsToControls: with nothing chosen, GetSelection returns -1
  // and the mode becomes 0.
  fields.transferMode = transport_->GetSelection() + 1;
  fields.mainUrl = ControlText(mainUrl_);
  fields.mainWidth = NumberFieldValue(ControlText(mainWidth_));
  fields.mainHeight = NumberFieldValue(ControlText(mainHeight_));
  fields.subUrl = ControlText(subUrl_);
  fields.subWidth = NumberFieldValue(ControlText(subWidth_));
  fields.subHeight = NumberFieldValue(ControlText(subHeight_));
  fields.authMode = auth_->GetSelection() + 1;
  fields.userName = ControlText(userName_);
  fields.password = ControlText(password_);
}

void CDialogAddIpCamera::OnAdd(wxCommandEvent&) {
  // Apply works on the logic's fields, so the controls have to be copied first.
  ControlsToFields();
  // The result does not end the dialog, and the controls are not refilled, so the same entries can
  // be altered and sent again.
  logic_->Apply();
}

void CDialogAddIpCamera::OnAddGroup(wxCommandEvent&) {
  const std::optional<std::wstring> lastNewName = runGroupDialog_();
  if (!lastNewName) return;
  // What is typed stays; only the group box is filled anew.
  ControlsToFields();
  // Must follow ControlsToFields, which would otherwise overwrite the group in the fields with the
  // one still selected in the box.
  logic_->GroupsChanged(*lastNewName);
  FillGroups();
  // FillGroups clears the list and with it the selection, so the group is chosen again from the
  // fields.
  group_->SetStringSelection(wxString(logic_->fields.group));
}
