// The caption editor on the screen under Xvfb, under the Chinese ANSI code
// page: a caption typed in and saved, reopened with its stored look, and a
// Caption folder that cannot take the files.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "AppState.h"
#include "CDialogEditText.h"
#include "DataFolder.h"
#include "DialogOnScreen.h"
#include "FakeShell.h"
#include "GlobalHelpers.h"
#include "RealPointer.h"
#include "TempFolder.h"
#include "WxTestSupport.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace {

// Drives the caption editor dialog through its own controls and compares what it shows with the
// files it leaves on disk. The fixture points the data folder at a temporary one and selects code
// page CP936 before a dialog exists; a test then fills the controls and clicks OK with the
// pointer. One test reads the saved files back and opens a second dialog on them, the other makes
// saving fail and checks that the dialog survives. What the editor reports is read from the fake
// shell.
class CaptionEditorOnScreen : public ::testing::Test {
 protected:
  CaptionEditorOnScreen() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so nothing runs under another code page.
    ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
    // The state is shared by the whole process; resetting it keeps settings of earlier tests out
    // of this one.
    TheAppState() = AppState{};
    CreateDataFolders();
  }
  void TearDown() override { platform::SetAnsiCodePage(""); }

  // Without the leading colons the call would find this method, which hides the free function of
  // the same name.
  void Retype(wxWindow* edit, const char* text) { ::Retype(pointer, edit, text); }

  std::wstring Key(const wchar_t* key) const {
    // The fallback matches no expected value, so a key that was not written fails its comparison.
    return platform::ReadIniString(platform::NativePath(CaptionFilePath(DataFileName(L"MyNews"), L".cap")),
                                   L"CapProperty", key, L"(none)");
  }

  FakeShell shell;
  RealPointer pointer;

 private:
  // Declared before data_, whose initialiser uses its path; destruction runs the other way, so the
  // variable is released before the folder goes.
  TempFolder folder_;
  ScopedEnv data_;
};

TEST_F(CaptionEditorOnScreen, TypedCaptionIsSavedAndReopensWithItsLook) {
  std::wstring face;
  {
    CDialogEditText dialog(0, L"", nullptr);
    ShowOnScreen(dialog);
    auto* name = Get<wxTextCtrl>(&dialog, CDialogEditText::IDC_NAME);
    EXPECT_TRUE(name->IsEnabled());
    EXPECT_EQ(Get<wxColourPickerCtrl>(&dialog, CDialogEditText::IDC_TEXT_COLOUR)->GetColour(), wxColour(255, 0, 255))
        << "the automatic colour";
    auto* size = Get<wxComboBox>(&dialog, CDialogEditText::IDC_SIZE);
    EXPECT_EQ(size->GetValue(), "20");
    auto* font = Get<wxChoice>(&dialog, CDialogEditText::IDC_FONT);
    // Fatal, because an empty list would make the index GetCount() - 1 below wrap around.
    ASSERT_GT(font->GetCount(), 0u);
    EXPECT_NE(font->GetSelection(), wxNOT_FOUND);

    Retype(name, "My News");
    Retype(Get<wxTextCtrl>(&dialog, CDialogEditText::IDC_CONTENT), "Flood warning");
    // Retype takes narrow text, so the Chinese part is appended to the control directly.
    Get<wxTextCtrl>(&dialog, CDialogEditText::IDC_CONTENT)->AppendText(L" 水位上涨");
    Retype(Get<wxTextCtrl>(&dialog, CDialogEditText::IDC_TOP), "5000");
    Retype(size, "64");
    // SetSelection raises no wx event, so the choice reaches the file only if the dialog reads the
    // control itself.
    Get<wxChoice>(&dialog, CDialogEditText::IDC_DIRECTION)->SetSelection(1);
    Get<wxChoice>(&dialog, CDialogEditText::IDC_SPEED)->SetSelection(3);
    Get<wxColourPickerCtrl>(&dialog, CDialogEditText::IDC_TEXT_COLOUR)->SetColour(wxColour(255, 0, 0));
    Get<wxColourPickerCtrl>(&dialog, CDialogEditText::IDC_BACKGROUND_COLOUR)->SetColour(wxColour(0x56, 0x34, 0x12));
    // The installed faces differ between machines, so the last one listed is taken and remembered
    // for the later checks.
    font->SetSelection(font->GetCount() - 1);
    face = font->GetStringSelection().ToStdWstring();

    pointer.ClickOn(dialog.FindWindow(wxID_OK));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(dialog.GetCaptionName(), L"MyNews");
    EXPECT_EQ(dialog.GetContent(), L"Flood warning 水位上涨");
  }

  EXPECT_EQ(TempFolder::Read(platform::NativePath(CaptionFilePath(DataFileName(L"MyNews"), L".txt"))),
            "\xFF\xFE" + platform::WideToUtf16Le(L"Flood warning 水位上涨"));
  EXPECT_EQ(Key(L"CapName"), L"MyNews");
  EXPECT_EQ(Key(L"TextMode"), L"1");
  EXPECT_EQ(Key(L"LeftScrollPos"), L"2");
  EXPECT_EQ(Key(L"TextColor"), L"255");
  // Red is the lowest byte: 0x56 + 0x34 * 256 + 0x12 * 65536 = 1193046.
  EXPECT_EQ(Key(L"BGColor"), L"1193046");
  EXPECT_EQ(Key(L"FontName"), face);
  EXPECT_EQ(Key(L"FontSize"), L"64");
  // The 5000 typed above is stored as 1080, which the reopened editor must show too.
  EXPECT_EQ(Key(L"TopPostion"), L"1080");
  EXPECT_EQ(Key(L"ScrollSpeed"), L"3");

  CDialogEditText reopened(0, L"MyNews", nullptr);
  ShowOnScreen(reopened);
  EXPECT_FALSE(Get<wxTextCtrl>(&reopened, CDialogEditText::IDC_NAME)->IsEnabled());
  EXPECT_EQ(Get<wxTextCtrl>(&reopened, CDialogEditText::IDC_NAME)->GetValue(), "MyNews");
  EXPECT_EQ(Get<wxTextCtrl>(&reopened, CDialogEditText::IDC_CONTENT)->GetValue(), L"Flood warning 水位上涨");
  EXPECT_EQ(Get<wxTextCtrl>(&reopened, CDialogEditText::IDC_TOP)->GetValue(), "1080");
  EXPECT_EQ(Get<wxComboBox>(&reopened, CDialogEditText::IDC_SIZE)->GetValue(), "64");
  EXPECT_EQ(Get<wxChoice>(&reopened, CDialogEditText::IDC_DIRECTION)->GetSelection(), 1);
  EXPECT_EQ(Get<wxChoice>(&reopened, CDialogEditText::IDC_SPEED)->GetSelection(), 3);
  EXPECT_EQ(Get<wxChoice>(&reopened, CDialogEditText::IDC_FONT)->GetStringSelection(), face);
  auto* textColour = Get<wxColourPickerCtrl>(&reopened, CDialogEditText::IDC_TEXT_COLOUR);
  EXPECT_EQ(textColour->GetColour(), wxColour(255, 0, 0));
  EXPECT_EQ(Get<wxColourPickerCtrl>(&reopened, CDialogEditText::IDC_BACKGROUND_COLOUR)->GetColour(),
            wxColour(0x56, 0x34, 0x12));
  vela_test::SaveScreenshot(&reopened, VELA_TEST_BINARY_DIR "/caption-editor.png");
  // The font colour's button shows the stored red in its middle.
  const wxImage swatch = vela_test::GrabWindow(textColour);
  // Sampling the centre keeps clear of the button's border.
  const wxPoint middle(swatch.GetWidth() / 2, swatch.GetHeight() / 2);
  EXPECT_EQ(PixelText(swatch, middle), "255,0,0");
  reopened.Finish(wxID_CANCEL);
}

TEST_F(CaptionEditorOnScreen, CaptionFolderReplacedByAFileKeepsTheEditorOpen) {
  const std::filesystem::path folder = DataRoot() / "Caption";
  std::filesystem::remove_all(folder);
  // With a plain file in the folder's place no path below it can be opened, whatever rights the
  // test runs with.
  ASSERT_TRUE(platform::ReplaceFile(folder, "not a folder"));

  CDialogEditText dialog(0, L"", nullptr);
  ShowOnScreen(dialog);
  Retype(Get<wxTextCtrl>(&dialog, CDialogEditText::IDC_NAME), "Ticker");
  Retype(Get<wxTextCtrl>(&dialog, CDialogEditText::IDC_CONTENT), "Text");
  pointer.ClickOn(dialog.FindWindow(wxID_OK));
  // Fatal, since the next checks index the first box.
  ASSERT_EQ(shell.boxes.size(), 1u);
  EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Error);
  EXPECT_TRUE(shell.boxes[0].text.starts_with(LoadResString(581)));
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_EQ(Get<wxTextCtrl>(&dialog, CDialogEditText::IDC_CONTENT)->GetValue(), "Text") << "the input is kept";
  EXPECT_EQ(TempFolder::Read(folder), "not a folder");
  dialog.Finish(wxID_CANCEL);
}

}  // namespace
