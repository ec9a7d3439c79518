// Every dialog in Chinese, shown against the simulated controller: no text of
// its windows (title, labels, buttons, boxes, tabs, list headers and fixed
// list items) is left in English where the program's resources hold its
// Chinese, the interface texts or the string table. The texts that stay
// English because the resources hold no Chinese for them are listed in the
// test's output.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/statbox.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CDebugDialog.h"
#include "CDialogAddIpCamera.h"
#include "CDialogComSettings.h"
#include "CDialogCustomSet.h"
#include "CDialogEdidSet.h"
#include "CDialogEditText.h"
#include "CDialogFindIpcSet.h"
#include "CDialogIpCamGroupManage.h"
#include "CDialogIpDecProperty.h"
#include "CDialogIpEncProperty.h"
#include "CDialogModalGroupManager.h"
#include "CDialogModifyPassword.h"
#include "CDialogScrPowerSetting.h"
#include "CDialogScrSetting.h"
#include "CDialogServerIpSet.h"
#include "CDialogSetVoMap.h"
#include "CDialogSubFrameSet.h"
#include "CDialogUserManage.h"
#include "CModalManager.h"
#include "CSaveModalDialog.h"
#include "CSelVideoInputDialog.h"
#include "DialogOnScreen.h"
#include "IpEncFrameHooks.h"
#include "ScreenGroupOnController.h"
#include "resources/InterfaceTexts.h"
#include "resources/StringTable.h"

namespace {

struct NoFrame : IpEncFrameHooks {
  void SetBusyFlag() override {}
  void ClearBusyFlag() override {}
  void StopPreview() override {}
  void StopGroupPreview(int) override {}
};

// The texts a window and everything in it show.
void CollectTexts(wxWindow* window, std::vector<wxString>& texts) {
  if (auto* notebook = dynamic_cast<wxNotebook*>(window)) {
    for (std::size_t page = 0; page < notebook->GetPageCount(); ++page) texts.push_back(notebook->GetPageText(page));
  } else if (auto* list = dynamic_cast<wxListCtrl*>(window); list && list->InReportView()) {
    for (int column = 0; column < list->GetColumnCount(); ++column) {
      wxListItem header;
      header.SetMask(wxLIST_MASK_TEXT);
      if (list->GetColumn(column, header)) texts.push_back(header.GetText());
    }
  } else if (auto* choice = dynamic_cast<wxChoice*>(window)) {
    for (const wxString& item : choice->GetStrings()) texts.push_back(item);
  } else if (auto* combo = dynamic_cast<wxComboBox*>(window)) {
    for (const wxString& item : combo->GetStrings()) texts.push_back(item);
  } else if (!dynamic_cast<wxTextCtrl*>(window)) {
    // A title, a label, a button, a check box, a box's caption.
    texts.push_back(wxControl::RemoveMnemonics(window->GetLabel()));
  }
  for (wxWindow* child : window->GetChildren()) CollectTexts(child, texts);
}

// English texts the resources hold Chinese for, by their English.
std::set<std::wstring> TranslatedEnglish() {
  std::set<std::wstring> english;
  for (const resources::InterfaceText& text : resources::InterfaceTexts()) {
    if (text.english != text.chinese) english.emplace(text.english);
  }
  for (const resources::StringEntry& entry : resources::StringTable()) {
    if (entry.english != entry.chinese) english.emplace(entry.english);
  }
  return english;
}

// Words of Latin letters only: a text the resources might have held Chinese for.
bool LooksEnglish(const wxString& text) {
  bool letters = false;
  for (const wxUniChar c : text) {
    if (!c.IsAscii()) return false;
    letters = letters || wxIsalpha(c);
  }
  return letters;
}

class DialogsInChinese : public ScreenGroupOnController {
 protected:
  void SetUp() override {
    ScreenGroupOnController::SetUp();
    before_ = resources::InterfaceLanguage();
    resources::SetInterfaceLanguage(resources::Language::Chinese);
    // As the program runs in Chinese: the setting that also keeps the controller's Chinese names.
    shell.WriteProfileInt(L"Language", 1);
    // The modal groups as a log-in in Chinese loads them.
    TheModalManager().LoadGroups(0);
  }
  void TearDown() override {
    resources::SetInterfaceLanguage(before_);
    ScreenGroupOnController::TearDown();
  }

 private:
  resources::Language before_ = resources::Language::English;
};

TEST_F(DialogsInChinese, NoTextStaysEnglishWhereTheResourcesHoldItsChinese) {
  NoFrame frame;
  VoMapRequest outputs;
  outputs.cols = {2, 2, -1, -1};
  outputs.rows = {2, 1, -1, -1};
  outputs.maps[0] = {2, 2, kO0Port0, -1, -1, -1};
  outputs.maps[1] = {2, 1, -1, kO1Port4};
  outputs.modes = {23, 19, 12, 12};
  S_MODAL_GROUP group{};
  const struct {
    const char* name;
    std::function<std::unique_ptr<VelaDialog>()> make;
  } dialogs[] = {
      {"debugger", [] { return std::make_unique<CDebugDialog>(nullptr); }},
      {"add-camera", [] { return std::make_unique<CDialogAddIpCamera>(nullptr); }},
      {"com-settings", [] { return std::make_unique<CDialogComSettings>(nullptr); }},
      {"custom-sizes", [] { return std::make_unique<CDialogCustomSet>(0, 2, 2, nullptr); }},
      {"edid", [] { return std::make_unique<CDialogEdidSet>(nullptr); }},
      {"caption-text", [] { return std::make_unique<CDialogEditText>(0, L"", nullptr); }},
      {"camera-search", [] { return std::make_unique<CDialogFindIpcSet>(S_FIND_IPCAM{}, nullptr); }},
      {"camera-groups", [] { return std::make_unique<CDialogIpCamGroupManage>(nullptr); }},
      {"decoder", [] { return std::make_unique<CDialogIpDecProperty>(nullptr); }},
      {"encoder", [&] { return std::make_unique<CDialogIpEncProperty>(nullptr, &frame); }},
      {"modal-group", [&] { return std::make_unique<CDialogModalGroupManager>(group, 0, 0, nullptr); }},
      {"password", [] { return std::make_unique<CDialogModifyPassword>(nullptr); }},
      {"screen-power", [] { return std::make_unique<CDialogScrPowerSetting>(nullptr); }},
      {"screen-set", [] { return std::make_unique<CDialogScrSetting>(nullptr); }},
      {"server-address", [] { return std::make_unique<CDialogServerIpSet>(nullptr); }},
      {"output-map", [&] { return std::make_unique<CDialogSetVoMap>(outputs, nullptr); }},
      {"sub-frames", [] { return std::make_unique<CDialogSubFrameSet>(nullptr); }},
      {"users", [] { return std::make_unique<CDialogUserManage>(nullptr); }},
      {"save-modal", [] { return std::make_unique<CSaveModalDialog>(0, nullptr); }},
      {"select-sources", [] { return std::make_unique<CSelVideoInputDialog>(false, nullptr); }},
  };
  const std::set<std::wstring> translated = TranslatedEnglish();
  std::set<std::string> withoutChinese;
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.name);
    std::unique_ptr<VelaDialog> dialog = d.make();
    ShowOnScreen(*dialog);
    std::vector<wxString> texts;
    CollectTexts(dialog.get(), texts);
    for (const wxString& text : texts) {
      if (!LooksEnglish(text)) continue;
      EXPECT_FALSE(translated.contains(text.ToStdWstring())) << "\"" << text << "\" shown in English";
      if (!translated.contains(text.ToStdWstring())) withoutChinese.insert(text.ToStdString());
    }
    if (std::string(d.name) == "screen-set") {
      vela_test::SaveScreenshot(dialog.get(), std::string(VELA_TEST_BINARY_DIR) + "/screen-set-chinese.png");
    }
    dialog->Finish(wxID_CANCEL);
  }
  for (const std::string& text : withoutChinese)
    std::printf("[ english  ] no Chinese in the resources: \"%s\"\n", text.c_str());
}

}  // namespace
