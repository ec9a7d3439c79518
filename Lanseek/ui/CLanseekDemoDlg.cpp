#include "CLanseekDemoDlg.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "Ckwv_updateDlg.h"
#include "LanseekPrompts.h"
#include "NetSetting.h"

namespace {

// The program icon: a magnifier over a network line, drawn rather than loaded
// so the program needs no files beside it.
wxIcon ProgramIcon() {
  wxBitmap bitmap(32, 32);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(0, 90, 160), 3));
    dc.DrawLine(2, 26, 30, 26);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawCircle(14, 12, 8);
    dc.DrawLine(20, 18, 26, 24);
  }
  wxIcon icon;
  icon.CopyFromBitmap(bitmap);
  return icon;
}

// A row of the widest addresses and numbers a device reports, which each
// column fits at the start as it fits its heading.
lanseek::DeviceRowTexts WidestRow() {
  lanseek::DeviceRecord record;
  record.deviceType = "kwolmain-decoder";
  record.deviceId = -2147483647;
  record.ipAddress = record.gateway = record.netMask = "255.255.255.255";
  record.mac = "FF:FF:FF:FF:FF:FF";
  record.webPort = 65535;
  record.videoNumber = 255;
  record.subStreamPort = record.mainStreamPort = record.otherPortReported = record.h265Port = 65535;
  record.serialNumber.fill(0xdd);
  record.h265Rate = 8192000;
  return lanseek::FormatDeviceRow(record);
}

}  // namespace

CLanseekDemoDlg::CLanseekDemoDlg(wxWindow* parent, LanseekSettings settings)
    : wxDialog(parent, IDD, "Device network parameter settings", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX),
      settings_(std::move(settings)),
      searchTimer_(this, kSearchTimer),
      listTimer_(this, kListTimer),
      replies_(std::make_unique<lanseek::DeviceReplyQueue>(settings_.listBound)) {
  SetIcon(ProgramIcon());
  SetSize(ConvertDialogToPixels(wxSize(500, 240)));

  list_ = new DeviceListCtrl(this, IDC_DEVICE_LIST);
  const lanseek::DeviceRowTexts widest = WidestRow();
  for (std::size_t column = 0; column < lanseek::kDeviceColumnCount; ++column) {
    const lanseek::DeviceColumn& heading = lanseek::DeviceColumns()[column];
    // Room for the header's sort arrow and the cells' margins beside the text.
    const int text =
        std::max(list_->GetTextExtent(heading.heading).x, list_->GetTextExtent(wxString::FromUTF8(widest[column])).x);
    list_->InsertColumn(static_cast<long>(column), heading.heading, wxLIST_FORMAT_LEFT,
                        std::max(FromDIP(heading.width), text + FromDIP(24)));
  }
  searchButton_ = new wxButton(this, IDC_SEARCH_DEVICE, "Search Device");
  auto* settingButton = new wxButton(this, IDC_PARAMETER_SETTING, "Parameter setting");
  auto* upgradeButton = new wxButton(this, IDC_UPGRADE, "Upgrade");
  auto* note = new wxStaticText(
      this, wxID_ANY,
      "Please close p2pkiller and other software that can interfere with normal network, including firewall");
  listFull_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
  listFull_->Hide();

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(searchButton_, 0, wxRIGHT, FromDIP(8));
  buttons->Add(settingButton, 0, wxRIGHT, FromDIP(8));
  buttons->Add(upgradeButton, 0);
  auto* layout = new wxBoxSizer(wxVERTICAL);
  layout->Add(list_, 1, wxEXPAND | wxALL, FromDIP(8));
  layout->Add(listFull_, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
  layout->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
  layout->Add(note, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
  SetSizer(layout);
  Layout();

  Bind(wxEVT_BUTTON, &CLanseekDemoDlg::OnSearchDevice, this, IDC_SEARCH_DEVICE);
  Bind(wxEVT_BUTTON, &CLanseekDemoDlg::OnParameterSetting, this, IDC_PARAMETER_SETTING);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &CLanseekDemoDlg::OnListDblClk, this, IDC_DEVICE_LIST);
  Bind(wxEVT_BUTTON, &CLanseekDemoDlg::OnUpgrade, this, IDC_UPGRADE);
  Bind(wxEVT_TIMER, &CLanseekDemoDlg::OnTimer, this, kSearchTimer);
  Bind(wxEVT_TIMER, &CLanseekDemoDlg::OnListTimer, this, kListTimer);

  engine_ = std::make_unique<lanseek::LanseekEngine>(settings_.engine, [this](const lanseek::DeviceRecord& record) {
    // One call for the window however many answers come; it lists them by the batch.
    if (replies_->Push(record)) CallAfter([this] { listTimer_.StartOnce(static_cast<int>(listTickDelay_.count())); });
  });
  // The answer port is taken now, so that a busy one is told at start.
  std::string error;
  if (!engine_->Open(&error)) {
    CallAfter([this, error] {
      LanseekPrompts::Current().ShowMessage(this, wxString::FromUTF8(error), GetTitle(), wxOK | wxICON_WARNING);
    });
  }
}

CLanseekDemoDlg::~CLanseekDemoDlg() {
  // No engine thread may queue work for this dialog once it is going away.
  engine_->Stop();
  searchTimer_.Stop();
  listTimer_.Stop();
}

void CLanseekDemoDlg::OnSearchDevice(wxCommandEvent&) {
  list_->Clear();
  replies_->Restart();
  listFull_->Hide();
  Layout();
  std::string error;
  if (!engine_->Search(&error)) {
    LanseekPrompts::Current().ShowMessage(this, wxString::FromUTF8(error), "Search Device", wxOK | wxICON_WARNING);
    return;
  }
  searchButton_->Disable();
  searchTimer_.StartOnce(static_cast<int>(settings_.searchDuration.count()));
}

void CLanseekDemoDlg::OnTimer(wxTimerEvent&) { searchButton_->Enable(); }

void CLanseekDemoDlg::OnListTimer(wxTimerEvent&) {
  const auto start = std::chrono::steady_clock::now();
  bool more = true;
  bool added = false;
  while (more && std::chrono::steady_clock::now() - start < kListTickBudget) {
    for (const lanseek::DeviceRecord& record : replies_->Take(kRowsPerStep, &more)) {
      list_->Append(nextRowId_++, lanseek::FormatDeviceRow(record));
      added = true;
    }
  }
  if (added) {
    list_->ShowAppended();
    // Drawn now rather than when the window is next idle, so that the tick
    // knows what its rows cost.
    list_->Update();
  }
  if (const std::size_t dropped = replies_->Dropped()) ShowListFull(dropped);
  const auto spent = std::chrono::steady_clock::now() - start;
  // However slow the machine, the list takes at most half of the window's
  // time: the rest is the operator's.
  listTickDelay_ = std::max(kListTickDelay, std::chrono::duration_cast<std::chrono::milliseconds>(spent));
  // Once, from now: a timer due again before its tick and repaint have ended
  // keeps the toolkit from handling input and posted events.
  if (more) listTimer_.StartOnce(static_cast<int>(listTickDelay_.count()));
}

void CLanseekDemoDlg::ShowListFull(std::size_t dropped) {
  const wxString notice =
      wxString::Format("The list is full: it shows the first %zu devices; %zu more answers were not listed.",
                       replies_->Bound(), dropped);
  if (listFull_->GetLabel() != notice) listFull_->SetLabel(notice);
  if (!listFull_->IsShown()) {
    listFull_->Show();
    Layout();
  }
}

void CLanseekDemoDlg::OnParameterSetting(wxCommandEvent&) { OpenSetDialog(); }

void CLanseekDemoDlg::OnListDblClk(wxListEvent&) { OpenSetDialog(); }

void CLanseekDemoDlg::OpenSetDialog() {
  long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0) return;
  NetSetting dialog(this, lanseek::ValuesFromRow(list_->Texts(row)), list_->RowId(row));
  LanseekPrompts::Current().RunModal(dialog);
}

void CLanseekDemoDlg::OnUpgrade(wxCommandEvent&) {
  long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  wxString address = row >= 0 ? list_->GetItemText(row, lanseek::kIpAddressColumn) : wxString();
  Ckwv_updateDlg dialog(this, address, settings_.upgrade);
  LanseekPrompts::Current().RunModal(dialog);
}

bool CLanseekDemoDlg::StartSet(const lanseek::NetSettingValues& values, wxUIntPtr rowId) {
  std::string error;
  // The values are copied into the set: the set dialog may be closed long
  // before the device answers.
  bool started = engine_->StartSet(
      lanseek::BuildSetCommand(values),
      [this, values, rowId](lanseek::SetVerdict verdict) {
        CallAfter([this, values, rowId, verdict] { ShowSetVerdict(rowId, values, verdict); });
      },
      &error);
  if (!started) {
    LanseekPrompts::Current().ShowMessage(this, wxString::FromUTF8(error), "Set Failure", wxOK | wxICON_QUESTION);
  }
  return started;
}

void CLanseekDemoDlg::ShowSetVerdict(wxUIntPtr rowId, const lanseek::NetSettingValues& values,
                                     lanseek::SetVerdict verdict) {
  LanseekPrompts& prompts = LanseekPrompts::Current();
  switch (verdict) {
    case lanseek::SetVerdict::Applied: {
      // The device's own row, wherever it is now; gone after a new search.
      long row = list_->RowOfId(rowId);
      if (row >= 0) {
        lanseek::WrittenBackTexts texts = lanseek::WrittenBackColumns(values);
        for (std::size_t column = 0; column < texts.size(); ++column) {
          list_->SetText(row, column, texts[column]);
        }
      }
      prompts.ShowMessage(this, "Set ok Please reboot", GetTitle(), wxOK);
      break;
    }
    case lanseek::SetVerdict::Refused:
    case lanseek::SetVerdict::NoAnswer:
    case lanseek::SetVerdict::NotSent:
      prompts.ShowMessage(this, "Set Failure", "Set Failure", wxOK | wxICON_QUESTION);
      break;
    case lanseek::SetVerdict::NoVerdict:
      break;
  }
}
