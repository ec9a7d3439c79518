// Lanseek's main dialog: the device list, the search and its 20-second timer,
// and the doors to the set dialog and the upgrade dialog. The engine's threads
// hand their results to this dialog through CallAfter; only the UI thread
// touches the list and shows messages.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>

#include "DeviceListCtrl.h"
#include "lanseek/DeviceReplyQueue.h"
#include "lanseek/FirmwareUpgrade.h"
#include "lanseek/LanseekEngine.h"
#include "lanseek/NetSettingValues.h"

struct LanseekSettings {
  lanseek::LanseekConfig engine;
  lanseek::UpgradeOptions upgrade;
  std::chrono::milliseconds searchDuration{20000};
  // The most devices the list shows; answers beyond are counted, not listed.
  std::size_t listBound = 4096;
};

class CLanseekDemoDlg : public wxDialog {
 public:
  enum {
    IDD = 102,
    IDC_DEVICE_LIST = 1000,
    IDC_SEARCH_DEVICE = 1001,
    IDC_PARAMETER_SETTING = 1002,
    IDC_UPGRADE = 1009,
    kSearchTimer = 1,
    kListTimer = 2,
  };
  // The list takes waiting answers at each tick of its timer for at most this
  // long, by steps of a few rows; the next tick comes at least this long
  // after the last one has ended (longer after a slow tick), so that the
  // window's input and repaints come in between.
  static constexpr std::chrono::milliseconds kListTickBudget{40};
  static constexpr std::size_t kRowsPerStep = 64;
  static constexpr std::chrono::milliseconds kListTickDelay{100};

  explicit CLanseekDemoDlg(wxWindow* parent = nullptr, LanseekSettings settings = {});
  ~CLanseekDemoDlg() override;

  wxListCtrl* DeviceList() const { return list_; }
  lanseek::LanseekEngine& Engine() { return *engine_; }

  // Sends the set dialog's values for the device of row `rowId` (the list row's
  // item data, which outlives selection changes). False, after telling the
  // user, when the set cannot start.
  bool StartSet(const lanseek::NetSettingValues& values, wxUIntPtr rowId);

 private:
  void OnSearchDevice(wxCommandEvent& event);
  void OnParameterSetting(wxCommandEvent& event);
  void OnListDblClk(wxListEvent& event);
  void OnUpgrade(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  // Lists a batch of the answers waiting; the rest wait for the next tick.
  void OnListTimer(wxTimerEvent& event);

  void OpenSetDialog();
  // Tells that the list is full and how many answers it did not list.
  void ShowListFull(std::size_t dropped);
  void ShowSetVerdict(wxUIntPtr rowId, const lanseek::NetSettingValues& values,
                      lanseek::SetVerdict verdict);

  LanseekSettings settings_;
  DeviceListCtrl* list_ = nullptr;
  wxButton* searchButton_ = nullptr;
  wxTimer searchTimer_;
  wxTimer listTimer_;
  // From the end of one tick to the next.
  std::chrono::milliseconds listTickDelay_ = kListTickDelay;
  wxStaticText* listFull_ = nullptr;
  wxUIntPtr nextRowId_ = 1;
  std::unique_ptr<lanseek::DeviceReplyQueue> replies_;
  std::unique_ptr<lanseek::LanseekEngine> engine_;
};
