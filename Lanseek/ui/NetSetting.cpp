/*
 * Builds the set dialog's controls from two tables, fills them from values_ and reads them back
 * when "Change" is pressed. Numeric control ids tie the steps together: BuildControls creates the
 * controls under them, and the later methods find them again with FindWindow, so it must run
 * first. ReadValues starts from a copy of values_, which lets members without an editable control,
 * or with a hidden one, pass through as they came. OnOK checks the result, keeps it as the new
 * values_ and gives it to the owner together with the row id.
 */
#include "NetSetting.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <climits>

#include "CLanseekDemoDlg.h"
#include "IpAddressCtrl.h"
#include "LanseekPrompts.h"

namespace {

// The frame-rate members hold positions in this list, not rates: index 2 shows "20". Reordering
// the entries would change what a stored index means.
const char* const kFrameRates[] = {"30", "25", "20", "15", "10", "5", "1"};

// Label (with its id, or wxID_ANY), control kind and limits of the parameter
// controls, in the order they are laid out. Hidden ones are created hidden.
enum class Kind { Edit, ReadOnly, Password, Address, Choice, Check };
// A maxLength of 0 sets no limit, and the member counts for the text kinds only. items is used by
// Choice alone. A null label still produces an empty static text, which keeps the grid at two
// cells per row.
struct ControlSpec {
  int labelId;
  const char* label;
  int id;
  Kind kind;
  int maxLength;
  bool hidden;
  std::vector<const char*> items;
};

// Built on the first call and kept. The ids must agree with the tables in ShowValues and
// ReadValues, which use the controls they look up without a null test, so a row removed here has
// to go there too.
const std::vector<ControlSpec>& LeftColumn() {
  static const std::vector<ControlSpec> specs = {
      {wxID_ANY, "Device type", 1003, Kind::ReadOnly, 0, false, {}},
      {wxID_ANY, "DEVICE ID", 1004, Kind::ReadOnly, 0, false, {}},
      {wxID_ANY, "DEVICE CH", 1005, Kind::ReadOnly, 0, false, {}},
      {wxID_ANY, "MAC", 1006, Kind::Edit, 17, false, {}},
      {wxID_ANY, "IP  ", 1012, Kind::Address, 0, false, {}},
      {wxID_ANY, "NET MASK", 1013, Kind::Address, 0, false, {}},
      {wxID_ANY, "Gateway", 1014, Kind::Address, 0, false, {}},
      {1033, "H264 PORT", 1001, Kind::Edit, 0, false, {}},
      {1035, "网页 访问端口", 1000, Kind::Edit, 0, false, {}},
      {1036, "h264子码流端口", 1002, Kind::Edit, 0, false, {}},
      {1038, "其他端口", 1007, Kind::Edit, 0, true, {}},
      {1039, "SER", 1008, Kind::ReadOnly, 0, true, {}},
      {1054, "用户名：", 1010, Kind::Edit, 15, false, {}},
      {1055, "密 码：", 1011, Kind::Password, 15, false, {}},
      {1056, "新密 码：", 1027, Kind::Password, 12, false, {}},
  };
  return specs;
}

// The order of a Choice row's items carries meaning, because the index is what is stored: a
// mainStreamSizeIndex of 1 selects "1080P". The sub-stream size list has two entries, so its valid
// indexes are 0 and 1.
const std::vector<ControlSpec>& RightColumn() {
  static const std::vector<ControlSpec> specs = {
      {1043, "主码流名称", 1015, Kind::Edit, 63, false, {}},
      {1045, "主码流RTSP地址", 1018, Kind::Edit, 0, false, {}},
      {1042, "主码流编码大小", 1019, Kind::Choice, 0, false, {"AUTO", "1080P", "720P"}},
      {1041, "主码流帧速", 1020, Kind::Choice, 0, false, {std::begin(kFrameRates), std::end(kFrameRates)}},
      {1044, "H264主码流大小", 1023, Kind::Edit, 0, false, {}},
      {1048, "子码流名称", 1016, Kind::Edit, 63, false, {}},
      {1050, "子码流RTSP地址", 1017, Kind::Edit, 0, false, {}},
      {1047, "子码流编码大小", 1021, Kind::Choice, 0, false, {"720*576", "352*288"}},
      {1046, "子码流帧速", 1022, Kind::Choice, 0, false, {std::begin(kFrameRates), std::end(kFrameRates)}},
      {1049, "子码流码流", 1024, Kind::Edit, 0, false, {}},
      {1051, "h265码流名称", 1028, Kind::Edit, 15, false, {}},
      {1053, "h265码流RTSP地址", 1029, Kind::Edit, 0, false, {}},
      {1037, "h265流端口", 1009, Kind::Edit, 0, false, {}},
      {1052, "H265码流帧码流", 1030, Kind::Edit, 0, false, {}},
      {wxID_ANY, nullptr, 1031, Kind::Check, 0, true, {}},
      {wxID_ANY, nullptr, 1025, Kind::Check, 0, true, {}},
      {1032, "HDMI输入源帧数", 1026, Kind::Choice, 0, false, {"AUTO", "59", "29"}},
  };
  return specs;
}

void SetChoiceIndex(wxWindow* window, int index) {
  auto* choice = static_cast<wxChoice*>(window);
  // A device may report an index the list does not have: then nothing is
  // selected and the reported value is kept.
  choice->SetSelection(index >= 0 && index < static_cast<int>(choice->GetCount()) ? index : wxNOT_FOUND);
}

// The counterpart of SetChoiceIndex: with nothing selected, *index keeps its value. A reported 5
// for the two-entry sub-stream size list selects nothing, and unless the operator picks an entry
// it is read back as 5.
void ReadChoiceIndex(wxWindow* window, int* index) {
  int selection = static_cast<wxChoice*>(window)->GetSelection();
  if (selection != wxNOT_FOUND) *index = selection;
}

}  // namespace

NetSetting::NetSetting(CLanseekDemoDlg* owner, const lanseek::NetSettingValues& values, wxUIntPtr rowId)
    : wxDialog(owner, IDD, "Set"), owner_(owner), values_(values), rowId_(rowId) {
  BuildControls();
  ShowValues();
  // Comes after ShowValues, so the hidden controls are filled as well, and before the size hints,
  // so the rows hidden here do not add to the window's minimum size.
  if (lanseek::IsDecoderType(values_.deviceType)) ApplyDecoderLayout();
  GetSizer()->SetSizeHints(this);
  Fit();
  CentreOnParent();
}

void NetSetting::BuildControls() {
  // Makes a grid of label and control pairs whose second column takes the spare width. Hidden
  // specs also add both of their cells; leaving one out would shift every later label away from
  // its control.
  auto addColumn = [this](const std::vector<ControlSpec>& specs) {
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    grid->AddGrowableCol(1);
    for (const ControlSpec& spec : specs) {
      wxWindow* control = nullptr;
      switch (spec.kind) {
        case Kind::Edit:
        case Kind::ReadOnly:
        case Kind::Password: {
          long style = spec.kind == Kind::ReadOnly ? wxTE_READONLY : spec.kind == Kind::Password ? wxTE_PASSWORD : 0;
          auto* edit = new wxTextCtrl(this, spec.id, wxEmptyString, wxDefaultPosition,
                                      wxSize(FromDIP(200), -1), style);
          if (spec.maxLength > 0) edit->SetMaxLength(spec.maxLength);
          control = edit;
          break;
        }
        case Kind::Address:
          control = new IpAddressCtrl(this, spec.id);
          break;
        case Kind::Choice: {
          wxArrayString items;
          for (const char* item : spec.items) items.Add(item);
          control = new wxChoice(this, spec.id, wxDefaultPosition, wxDefaultSize, items);
          break;
        }
        case Kind::Check:
          control = new wxCheckBox(this, spec.id, wxString::FromUTF8("采集声音"));
          break;
      }
      wxWindow* label = spec.label ? new wxStaticText(this, spec.labelId, wxString::FromUTF8(spec.label))
                                   : new wxStaticText(this, spec.labelId, wxEmptyString);
      if (spec.hidden) {
        label->Hide();
        control->Hide();
      }
      grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(control, 1, wxEXPAND);
    }
    return grid;
  };
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(addColumn(LeftColumn()), 0, wxEXPAND);
  // The edit is looked up by id, so this works only once the left column has been created.
  Edit(1006)->SetHint("xx:xx:xx:xx:xx:xx");
  left->Add(new wxStaticText(this, 1034, "change port ,should be reboot"), 0, wxTOP, FromDIP(8));
  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(addColumn(RightColumn()), 0, wxEXPAND);
  right->Add(new wxStaticText(this, 1040, wxString::FromUTF8("主码流编码大小,如果输入小于设定会 按输入的值编码")), 0,
             wxTOP, FromDIP(8));
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  columns->Add(left, 1, wxALL, FromDIP(8));
  columns->Add(right, 1, wxALL, FromDIP(8));

  auto* change = new wxButton(this, IDC_CHANGE, "Change");
  change->SetDefault();
  auto* close = new wxButton(this, IDC_CLOSE, "Close");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(change, 0, wxRIGHT, FromDIP(8));
  buttons->Add(close, 0);
  auto* layout = new wxBoxSizer(wxVERTICAL);
  layout->Add(columns, 1, wxEXPAND);
  layout->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
  SetSizer(layout);

  SetAffirmativeId(IDC_CHANGE);
  // Escape now acts as a press of the "Close" button and reaches OnClose.
  SetEscapeId(IDC_CLOSE);
  // OnOK does not skip the event, so wxDialog's own handling of the affirmative button, which
  // would end the dialog, does not run and the window stays open.
  Bind(wxEVT_BUTTON, &NetSetting::OnOK, this, IDC_CHANGE);
  Bind(wxEVT_BUTTON, &NetSetting::OnClose, this, IDC_CLOSE);
}

// The cast is unchecked: the id must belong to a text edit that BuildControls made, not to a
// choice, a check box or an address control.
wxTextCtrl* NetSetting::Edit(int id) const { return static_cast<wxTextCtrl*>(FindWindow(id)); }

IpAddressCtrl* NetSetting::Address(int id) const { return static_cast<IpAddressCtrl*>(FindWindow(id)); }

// Pairs each control id with the member it shows. ReadValues holds the matching pairs for what can
// be edited; a new editable field needs an entry in both, or what the operator types is never
// read.
void NetSetting::ShowValues() {
  const lanseek::NetSettingValues& v = values_;
  const std::pair<int, const std::string*> texts[] = {
      {1003, &v.deviceType},     {1004, &v.deviceIdText},  {1005, &v.videoNumberText},
      {1006, &v.mac},            {1008, &v.serialText},    {1015, &v.mainStreamName},
      {1018, &v.mainRtsp},       {1016, &v.subStreamName}, {1017, &v.subRtsp},
      {1028, &v.h265Name},       {1029, &v.h265Rtsp},      {1010, &v.userName},
      {1011, &v.password},       {1027, &v.newPassword},
  };
  // ChangeValue sets the text without sending a text event, unlike SetValue.
  for (auto [id, text] : texts) Edit(id)->ChangeValue(wxString::FromUTF8(*text));
  const std::pair<int, int> numbers[] = {
      {1001, v.mainStreamPort},      {1000, v.webPort},           {1002, v.subStreamPort},
      {1007, v.otherPort},           {1023, v.mainStreamSizeValue}, {1024, v.subStreamRateValue},
      {1009, v.h265Port},            {1030, v.h265Rate},
  };
  // ReadNumber formats the stored number in the same way to recognise an untouched field, so the
  // two formats must stay alike.
  for (auto [id, number] : numbers) Edit(id)->ChangeValue(wxString::Format("%d", number));
  Address(1012)->SetAddressText(wxString::FromUTF8(v.ipAddress));
  Address(1013)->SetAddressText(wxString::FromUTF8(v.netMask));
  Address(1014)->SetAddressText(wxString::FromUTF8(v.gateway));
  SetChoiceIndex(FindWindow(1019), v.mainStreamSizeIndex);
  SetChoiceIndex(FindWindow(1020), v.mainFrameRateIndex);
  SetChoiceIndex(FindWindow(1021), v.subStreamSizeIndex);
  SetChoiceIndex(FindWindow(1022), v.subFrameRateIndex);
  SetChoiceIndex(FindWindow(1026), v.hdmiFrameIndex);
  static_cast<wxCheckBox*>(FindWindow(1031))->SetValue(v.h264Audio);
  static_cast<wxCheckBox*>(FindWindow(1025))->SetValue(v.h265Audio);
}

// Leaves the type, id, channel, MAC and address rows in view. The other controls are hidden, not
// destroyed, because ReadValues still reads them and sends their values back. Labels that must
// disappear with their controls need an id of their own in the tables; one made with wxID_ANY
// cannot be found here.
void NetSetting::ApplyDecoderLayout() {
  SetTitle("Kwol Decode Device Set");
  std::vector<int> hidden = {1032, 1026, 1000, 1001, 1002, 1007, 1008, 1009, 1010, 1011};
  for (int id = 1033; id <= 1056; ++id) hidden.push_back(id);
  for (int id = 1015; id <= 1024; ++id) hidden.push_back(id);
  for (int id = 1027; id <= 1030; ++id) hidden.push_back(id);
  for (int id : hidden) {
    if (wxWindow* window = FindWindow(id)) window->Hide();
  }
  FindWindow(1031)->SetLabel("4k out \n");
  FindWindow(1025)->SetLabel("KVM MODE  \n");
  Layout();
}

// On failure *value is unchanged and the focus goes to the field at fault. For a port limited to
// 0..65535 and reported as 70000, the untouched "70000" is accepted, while a typed "70001" or an
// emptied field is refused.
bool NetSetting::ReadNumber(int id, int low, int high, int* value) {
  wxString text = Edit(id)->GetValue();
  text.Trim(true).Trim(false);
  // A number left as the device reported it goes back as it came, in range or not: a garbled
  // one (in a field the layout may hide) must not keep the device from being set.
  if (text == wxString::Format("%d", *value)) return true;
  long number = 0;
  // The range is tested on the long, before the cast to int. Where long has 64 bits, "3000000000"
  // converts but lies above INT_MAX, so it is refused instead of being narrowed to another number.
  if (text.ToLong(&number) && number >= low && number <= high) {
    *value = static_cast<int>(number);
    return true;
  }
  // A low of INT_MIN stands for "no limits worth naming" and selects the message without bounds.
  wxString message = low == INT_MIN ? wxString("Please enter an integer.")
                                     : wxString::Format("Please enter an integer between %d and %d.", low, high);
  LanseekPrompts::Current().ShowMessage(this, message, GetTitle(), wxOK | wxICON_EXCLAMATION);
  Edit(id)->SetFocus();
  return false;
}

// Collects everything in a copy and assigns *values only at the end, so a false return leaves the
// caller's structure as it was. The first bad number ends the reading, which gives the user one
// message at a time.
bool NetSetting::ReadValues(lanseek::NetSettingValues* values) {
  lanseek::NetSettingValues v = values_;
  const std::pair<int, int*> ports[] = {
      {1001, &v.mainStreamPort}, {1000, &v.webPort}, {1002, &v.subStreamPort}, {1007, &v.otherPort}};
  for (auto [id, port] : ports) {
    if (!ReadNumber(id, 0, 65535, port)) return false;
  }
  const std::pair<int, int*> integers[] = {
      {1023, &v.mainStreamSizeValue}, {1024, &v.subStreamRateValue}, {1009, &v.h265Port}, {1030, &v.h265Rate}};
  for (auto [id, number] : integers) {
    if (!ReadNumber(id, INT_MIN, INT_MAX, number)) return false;
  }
  const std::pair<int, std::string*> texts[] = {
      {1006, &v.mac},           {1015, &v.mainStreamName}, {1018, &v.mainRtsp},
      {1016, &v.subStreamName}, {1017, &v.subRtsp},        {1028, &v.h265Name},
      {1029, &v.h265Rtsp},      {1010, &v.userName},       {1011, &v.password},
      {1027, &v.newPassword},
  };
  for (auto [id, text] : texts) *text = Edit(id)->GetValue().utf8_string();
  // A stream name left as the device reported it goes back cut to its field, should it have
  // filled the field: the operator may not even see it in the layout.
  constexpr std::size_t kStreamNameBytes = 31;  // a field of 32 bytes with its NUL
  const std::pair<std::string*, const std::string*> names[] = {{&v.mainStreamName, &values_.mainStreamName},
                                                               {&v.subStreamName, &values_.subStreamName},
                                                               {&v.h265Name, &values_.h265Name}};
  for (auto [name, reported] : names) {
    // Only a name equal to the one in values_ is cut. One the operator has changed goes on at full
    // length to CheckSetValues in OnOK.
    if (*name == *reported) *name = lanseek::FitReportedText(*name, kStreamNameBytes);
  }
  v.ipAddress = Address(1012)->GetAddressText().utf8_string();
  v.netMask = Address(1013)->GetAddressText().utf8_string();
  v.gateway = Address(1014)->GetAddressText().utf8_string();
  ReadChoiceIndex(FindWindow(1019), &v.mainStreamSizeIndex);
  ReadChoiceIndex(FindWindow(1020), &v.mainFrameRateIndex);
  ReadChoiceIndex(FindWindow(1021), &v.subStreamSizeIndex);
  ReadChoiceIndex(FindWindow(1022), &v.subFrameRateIndex);
  ReadChoiceIndex(FindWindow(1026), &v.hdmiFrameIndex);
  v.h264Audio = static_cast<wxCheckBox*>(FindWindow(1031))->GetValue();
  v.h265Audio = static_cast<wxCheckBox*>(FindWindow(1025))->GetValue();
  *values = std::move(v);
  return true;
}

void NetSetting::OnOK(wxCommandEvent&) {
  lanseek::NetSettingValues values;
  // ReadValues has already shown the reason, so a second message here would repeat it.
  if (!ReadValues(&values)) return;
  if (std::optional<std::string> problem = lanseek::CheckSetValues(values)) {
    // The problem text also serves as a key: exactly "MAC err" becomes the caption too, so
    // rewording it in CheckSetValues would bring back the dialog's title.
    bool macProblem = *problem == "MAC err";
    LanseekPrompts::Current().ShowMessage(owner_, wxString::FromUTF8(*problem), macProblem ? "MAC err" : GetTitle(),
                                          wxOK | wxICON_QUESTION);
    return;
  }
  // Done after the check and written back to the edit, so the field shows the MAC in the form that
  // is handed over: "0a:1b" becomes "0A:1B".
  values.mac = wxString::FromUTF8(values.mac).Upper().utf8_string();
  Edit(1006)->ChangeValue(wxString::FromUTF8(values.mac));
  // Stored before StartSet and whatever it answers. At the next press, ReadNumber and the
  // stream-name comparison measure the fields against these values, not those the dialog opened
  // with.
  values_ = values;
  owner_->StartSet(values, rowId_);
}

// StartSet was given the row id and not this dialog, so closing has nothing to cancel or wait for.
void NetSetting::OnClose(wxCommandEvent&) { EndDialog(IDC_CLOSE); }
