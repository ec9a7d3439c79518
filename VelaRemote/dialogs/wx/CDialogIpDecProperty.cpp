/*
 * Shows the shared decoder network settings beside a grid of slots and their channel addresses.
 * The two parts save differently: an edited channel address goes to IpDecPropertyLogic right after
 * the grid reports it, while the gateway, mask and DNS fields are copied to the logic only at OK.
 * InitControls loads the logic first and then fills the fields and the grid from it.
 */
#include "CDialogIpDecProperty.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <cstdint>

#include "DialogLayout.h"
#include "GlobalHelpers.h"
#include "IpAddressCtrl.h"

namespace {

// Resource string used as the help text of the channel addresses.
constexpr unsigned kDecoderIpText = 230;

// The name under which the grid keeps a channel's property: its place.
wxString ChannelPropertyName(int data) { return wxString::Format("channel%d", data); }

}  // namespace

CDialogIpDecProperty::CDialogIpDecProperty(wxWindow* parent) : VelaDialog(parent, IDD, "Decoder set") {
  DialogLayout layout(this);
  // Shown only: the settings are the controller's to change.
  dhcp_ = layout.Check(IDC_DHCP, "Use DHCP:  ");
  useInternalPort_ = layout.Check(IDC_USE_INTERNAL_PORT, "Use internal port:");
  dhcp_->Disable();
  useInternalPort_->Disable();
  gateway_ = new IpAddressCtrl(this, IDC_GATEWAY);
  mask_ = new IpAddressCtrl(this, IDC_MASK);
  dns1_ = new IpAddressCtrl(this, IDC_DNS1);
  dns2_ = new IpAddressCtrl(this, IDC_DNS2);
  grid_ = new wxPropertyGrid(this, IDC_DECODER_GRID, wxDefaultPosition, FromDIP(wxSize(360, 220)),
                             wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER | wxBORDER_SUNKEN);

  layout.Wide(dhcp_);
  layout.Row("Gateway:", {gateway_});
  layout.Row("Mask:", {mask_});
  layout.Row("Primary DNS:", {dns1_});
  layout.Row("Alternative DNS:", {dns2_});
  layout.Wide(useInternalPort_);
  layout.Wide(grid_, 1);
  layout.Buttons({layout.Button(wxID_OK, "OK"), layout.Button(wxID_CANCEL, "Cancel")});
  layout.Finish();
  // Makes the size reached by the layout the smallest one the user can shrink the dialog to.
  SetSizeHints(GetSize());

  grid_->Bind(wxEVT_PG_CHANGED, &CDialogIpDecProperty::OnGridChanged, this);
  Bind(wxEVT_BUTTON, &CDialogIpDecProperty::OnOK, this, wxID_OK);
}

void CDialogIpDecProperty::InitControls() {
  logic_.Init();
  dhcp_->SetValue(logic_.dhcp != 0);
  useInternalPort_->SetValue(logic_.useInternalPort != 0);
  gateway_->SetAddressText(wxString(logic_.gateway));
  mask_->SetAddressText(wxString(logic_.mask));
  dns1_->SetAddressText(wxString(logic_.dns1));
  dns2_->SetAddressText(wxString(logic_.dns2));
  FillGrid();
  // One answer from the logic governs the four address fields and the grid alike, so channel
  // addresses cannot be edited while the shared ones are locked.
  const bool enabled = logic_.AddressesEnabled();
  for (wxWindow* control : std::initializer_list<wxWindow*>{gateway_, mask_, dns1_, dns2_, grid_}) {
    control->Enable(enabled);
  }
}

void CDialogIpDecProperty::FillGrid() {
  grid_->Clear();
  // Without slots the grid stays empty and does not even show the frame's category.
  if (logic_.Slots().empty()) return;
  wxPGProperty* frame = grid_->Append(new wxPropertyCategory(wxString(IpDecPropertyLogic::FrameGroupName())));
  // Categories carry kGroupData where channels carry their own number. The value goes through
  // intptr_t because an int and a pointer can differ in size.
  frame->SetClientData(reinterpret_cast<void*>(std::intptr_t{IpDecPropertyLogic::kGroupData}));
  for (const IpDecPropertyLogic::Slot& slot : logic_.Slots()) {
    wxPGProperty* group = grid_->AppendIn(frame, new wxPropertyCategory(wxString(slot.name)));
    group->SetClientData(reinterpret_cast<void*>(std::intptr_t{IpDecPropertyLogic::kGroupData}));
    for (const IpDecPropertyLogic::Channel& channel : slot.channels) {
      // The channel's number gives the property its name, so data 3 becomes "channel3".
      // OnGridChanged later finds the row by this name, which therefore has to be unique even
      // where two slots show channels with the same label.
      wxPGProperty* address = grid_->AppendIn(
          group, new wxStringProperty(wxString(channel.name), ChannelPropertyName(channel.data), wxString(channel.ip)));
      address->SetHelpString(wxString(LoadResString(kDecoderIpText)));
      address->SetClientData(reinterpret_cast<void*>(std::intptr_t{channel.data}));
    }
  }
}

void CDialogIpDecProperty::OnGridChanged(wxPropertyGridEvent& event) {
  const wxPGProperty* property = event.GetProperty();
  if (!property) return;
  const int data = static_cast<int>(reinterpret_cast<std::intptr_t>(property->GetClientData()));
  // The name and text are copied for the deferred call, which runs after this event has ended and
  // so must not depend on the event or its property pointer.
  const wxString name = property->GetName();
  const std::wstring typed = property->GetValueAsString().ToStdWstring();
  // Handled once the grid is done with its editor: the change may show a
  // message and set the value back.
  CallAfter([this, data, name, typed] {
    const std::wstring shown = logic_.ChangeChannelIp(data, typed);
    // The logic returns the text the row should show. Only a difference is written back, and
    // SetPropertyValue raises no change event, so this does not start another round.
    if (shown != typed) grid_->SetPropertyValue(name, wxString(shown));
  });
}

void CDialogIpDecProperty::OnOK(wxCommandEvent&) {
  logic_.gateway = gateway_->GetAddressText().ToStdWstring();
  logic_.mask = mask_->GetAddressText().ToStdWstring();
  logic_.dns1 = dns1_->GetAddressText().ToStdWstring();
  logic_.dns2 = dns2_->GetAddressText().ToStdWstring();
  // A false result keeps the dialog open. Channel addresses are not gathered here, since each
  // change was already passed on.
  if (logic_.Apply()) Finish(wxID_OK);
}
