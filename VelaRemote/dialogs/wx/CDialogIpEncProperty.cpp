/*
 * Edits one IP encoder at a time out of a list. Selecting a list item makes IpEncPropertyLogic
 * show that encoder and refills the controls from its fields; saving copies the controls back into
 * the fields, saves them and refreshes the names in the list. The choice boxes hold only texts, so
 * the helpers below translate between a box position and the data of the logic's item at that
 * position.
 */
#include "CDialogIpEncProperty.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <vector>

#include "DialogFields.h"
#include "DialogLayout.h"
#include "IpAddressCtrl.h"

namespace {

using Item = IpEncPropertyLogic::Item;

// Appends the texts in the order of the items, which lets ChooseData and ChosenData use a box
// position as an index into the same vector. The boxes must therefore not be sorted.
void FillChoice(wxChoice* box, const std::vector<Item>& items) {
  box->Clear();
  for (const Item& item : items) box->Append(wxString(item.text));
}

// The item that stands for `data`; none when no item does.
void ChooseData(wxChoice* box, const std::vector<Item>& items, int data) {
  // The first match wins. With items whose data are 5, 7 and 9, data 7 selects position 1, while
  // data 6 leaves wxNOT_FOUND, which clears the selection.
  int found = wxNOT_FOUND;
  for (std::size_t i = 0; i < items.size() && found == wxNOT_FOUND; ++i) {
    if (items[i].data == data) found = static_cast<int>(i);
  }
  box->SetSelection(found);
}

// The value of the item chosen; `kept` while none is.
int ChosenData(const wxChoice* box, const std::vector<Item>& items, int kept) {
  const int chosen = box->GetSelection();
  // The upper bound guards the index should the box hold more entries than the vector.
  return chosen >= 0 && chosen < static_cast<int>(items.size()) ? items[chosen].data : kept;
}

}  // namespace

CDialogIpEncProperty::CDialogIpEncProperty(wxWindow* parent, IpEncFrameHooks* frame)
    : VelaDialog(parent, IDD, "Encoder set"), logic_(frame) {
  DialogLayout layout(this);
  encoders_ = new wxListCtrl(this, IDC_ENCODER_LIST, wxDefaultPosition, FromDIP(wxSize(360, 90)),
                             wxLC_LIST | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
  name_ = layout.Edit(IDC_NAME);
  displayType_ = layout.DropList(IDC_DISPLAY_TYPE);
  group_ = layout.DropList(IDC_GROUP);
  // Shown only: these are the controller's.
  dhcp_ = layout.Check(IDC_DHCP, "Use DHCP:  ");
  videoFormat_ = layout.DropList(IDC_VIDEO_FORMAT);
  port_ = layout.NumberEdit(IDC_PORT);
  sessionId_ = layout.Edit(IDC_SESSION_ID);
  for (wxWindow* control : std::initializer_list<wxWindow*>{dhcp_, videoFormat_, port_, sessionId_}) {
    control->Disable();
  }
  ip_ = new IpAddressCtrl(this, IDC_IP);
  gateway_ = new IpAddressCtrl(this, IDC_GATEWAY);
  mask_ = new IpAddressCtrl(this, IDC_MASK);
  dns1_ = new IpAddressCtrl(this, IDC_DNS1);
  dns2_ = new IpAddressCtrl(this, IDC_DNS2);

  layout.Wide(encoders_, 1);
  layout.Row("Name:", {name_});
  layout.Row("Display type:", {displayType_});
  layout.Row("Group:", {group_});
  layout.Wide(dhcp_);
  layout.Row("IP:", {ip_});
  layout.Row("Gateway:", {gateway_});
  layout.Row("Mask:", {mask_});
  layout.Row("DNS1:", {dns1_});
  layout.Row("DNS2:", {dns2_});
  layout.Row("Video format:", {videoFormat_});
  layout.Row("Port:", {port_});
  layout.Row("Session id:", {sessionId_});
  layout.Buttons({layout.Button(wxID_OK, "Save"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();

  encoders_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
    // The item's data is the encoder's index, set in FillList. The controls are refilled without
    // being read first, so unsaved typing for the previous encoder is dropped.
    logic_.Show(static_cast<int>(encoders_->GetItemData(event.GetIndex())));
    FieldsToControls();
  });
  displayType_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    // The logic must learn of the new type before ShowGroupBox asks it whether the group box may
    // be used.
    logic_.TypeChanged(ChosenData(displayType_, logic_.DisplayTypes(), logic_.fields.type));
    ShowGroupBox();
  });
  Bind(wxEVT_BUTTON, &CDialogIpEncProperty::OnSave, this, wxID_OK);
}

void CDialogIpEncProperty::InitControls() {
  logic_.Init();
  // The boxes are filled before FieldsToControls runs, because ChooseData can only select entries
  // that exist.
  FillChoice(displayType_, logic_.DisplayTypes());
  FillChoice(group_, logic_.Groups());
  FillChoice(videoFormat_, logic_.VideoFormats());
  FillList();
  // A negative index means that no encoder is shown, and the controls then stay as they were
  // built.
  if (logic_.Shown() >= 0) FieldsToControls();
}

void CDialogIpEncProperty::FillList() {
  encoders_->DeleteAllItems();
  const std::vector<std::wstring>& names = logic_.EncoderNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const long item = encoders_->InsertItem(static_cast<long>(i), wxString(names[i]));
    encoders_->SetItemData(item, static_cast<long>(i));
  }
}

void CDialogIpEncProperty::ShowGroupBox() {
  group_->Enable(logic_.GroupEnabled());
  // The field counts groups from 1 and the items' data from 0, so srcGroup 3 selects the item with
  // data 2.
  ChooseData(group_, logic_.Groups(), logic_.fields.srcGroup - 1);
}

void CDialogIpEncProperty::FieldsToControls() {
  const IpEncPropertyLogic::Fields& fields = logic_.fields;
  name_->ChangeValue(wxString(fields.name));
  ChooseData(displayType_, logic_.DisplayTypes(), fields.type);
  displayType_->Enable(logic_.TypeEnabled());
  ShowGroupBox();
  dhcp_->SetValue(fields.dhcp != 0);
  ip_->SetAddressText(wxString(fields.ip));
  gateway_->SetAddressText(wxString(fields.gateway));
  mask_->SetAddressText(wxString(fields.mask));
  dns1_->SetAddressText(wxString(fields.dns1));
  dns2_->SetAddressText(wxString(fields.dns2));
  ChooseData(videoFormat_, logic_.VideoFormats(), fields.mode);
  port_->ChangeValue(wxString::Format("%d", fields.port));
  sessionId_->ChangeValue(wxString(fields.sessionId));
}

void CDialogIpEncProperty::ControlsToFields() {
  IpEncPropertyLogic::Fields& fields = logic_.fields;
  fields.name = ControlText(name_);
  // A list without a choice keeps the encoder's value: a cloud screen stays one.
  fields.type = ChosenData(displayType_, logic_.DisplayTypes(), fields.type);
  // The group is read only for this display type; for others srcGroup keeps its value. Adding 1
  // undoes the shift made in ShowGroupBox: data 2 is stored as 3, and with nothing chosen a
  // srcGroup of 3 passes through as 2 and comes back as 3.
  if (fields.type == IpEncPropertyLogic::kDisplayBack) {
    fields.srcGroup = ChosenData(group_, logic_.Groups(), fields.srcGroup - 1) + 1;
  }
  fields.dhcp = dhcp_->GetValue() ? 1 : 0;
  fields.ip = ip_->GetAddressText().ToStdWstring();
  fields.gateway = gateway_->GetAddressText().ToStdWstring();
  fields.mask = mask_->GetAddressText().ToStdWstring();
  fields.dns1 = dns1_->GetAddressText().ToStdWstring();
  fields.dns2 = dns2_->GetAddressText().ToStdWstring();
  // The format box is disabled, so this returns the value shown, or keeps the old mode when no
  // item stands for it.
  fields.mode = ChosenData(videoFormat_, logic_.VideoFormats(), fields.mode);
  fields.port = NumberFieldValue(ControlText(port_));
  fields.sessionId = ControlText(sessionId_);
}

void CDialogIpEncProperty::OnSave(wxCommandEvent&) {
  // Without a shown encoder the fields belong to nothing, so there is nothing to save.
  if (logic_.Shown() < 0) return;
  ControlsToFields();
  logic_.Save();
  // The names as the card manager now has them; what is typed stays, also after a refusal.
  const std::vector<std::wstring>& names = logic_.EncoderNames();
  // Texts are replaced in place rather than through FillList, which would delete the items and
  // with them the selection. The second bound covers a name list that has grown longer than the
  // control.
  for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(encoders_->GetItemCount()); ++i) {
    encoders_->SetItemText(static_cast<long>(i), wxString(names[i]));
  }
}
