// The debug console on the screen under Xvfb against the simulated
// controller: commands typed and run with Return or "Run(&S)", their answers
// and the hex dump (addresses in red) in the output, Up recalling a line,
// the layout following the window down to its smallest size, Esc hiding it.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "CDebugDialog.h"
#include "ControllerSession.h"
#include "DialogOnScreen.h"
#include "RealPointer.h"
#include "WxTestSupport.h"

using vela::test::ScriptedReply;
using vela_test::PumpUntil;

namespace {

// Pixels of a strong red in the picture.
int RedPixels(const wxImage& picture) {
  int red = 0;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      if (picture.GetRed(x, y) > 180 && picture.GetGreen(x, y) < 90 && picture.GetBlue(x, y) < 90) ++red;
    }
  }
  return red;
}

class DebugConsoleOnScreen : public ModelOnController {
 protected:
  std::vector<std::string> CommandsSent() const {
    std::vector<std::string> lines;
    for (const Json::Value& args : ArgsSentFor("GetDebugInfo")) lines.push_back(args["DebugInfo"].asString());
    return lines;
  }

  RealPointer pointer;
};

TEST_F(DebugConsoleOnScreen, TypedCommandsRunAndTheirAnswersAppear) {
  CDebugDialog dialog(nullptr);
  ShowOnScreen(dialog);
  EXPECT_EQ(dialog.GetId(), CDebugDialog::IDD);
  EXPECT_EQ(dialog.GetTitle(), "Debugger");
  auto* command = Get<wxTextCtrl>(&dialog, CDebugDialog::IDC_COMMAND);
  auto* output = Get<wxTextCtrl>(&dialog, CDebugDialog::IDC_OUTPUT);

  // Return runs the line even while nothing has been run yet.
  pointer.ClickOn(command);
  pointer.Type("link 0");
  pointer.Key(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !CommandsSent().empty(); }));
  EXPECT_EQ(CommandsSent(), std::vector<std::string>{"link 0"});
  EXPECT_EQ(output->GetValue(), "\n->link 0\n> link 0\nok");
  EXPECT_EQ(command->GetValue(), "");
  wxTextAttr echo;
  ASSERT_TRUE(output->GetStyle(4, echo));
  EXPECT_EQ(echo.GetFontWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(echo.GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);

  // Lines that are no command are echoed only; "?" lists the commands.
  for (const char* line : {"test 1", "READ", "detail 0 1", "?"}) {
    pointer.Type(line);
    pointer.Key(WXK_RETURN);
  }
  EXPECT_EQ(CommandsSent().size(), 1u);
  const wxString shown = output->GetValue();
  const wxString help = shown.Mid(shown.Find("Command list:\n") + 14);
  EXPECT_EQ(help.Freq('\n'), 23u);
  EXPECT_TRUE(help.StartsWith("read frame_no mem|cfg|card addr len"));
  EXPECT_EQ(RedPixels(vela_test::GrabWindow(output)), 0);

  // "read" by the button: the answer's bytes as words under red addresses.
  sim.Script("GetDebugInfo",
             ScriptedReply{.body = R"({"Status":"Ok","Info":"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh"})"});
  output->Clear();
  pointer.Type("read 0 mem 100 40");
  pointer.ClickOn(dialog.FindWindow(CDebugDialog::IDC_RUN));
  ASSERT_TRUE(PumpUntil([&] { return CommandsSent().size() == 2; }));
  EXPECT_EQ(output->GetValue(),
            "\n->read 0 mem 100 40\n"
            "00000100:  33323130 37363534 42413938 46454443 4A494847 4E4D4C4B 5251504F 56555453 \n"
            "00000120:  5A595857 64636261 \n");
  wxTextAttr label;
  ASSERT_TRUE(output->GetStyle(output->GetValue().Find("00000120") + 2, label));
  EXPECT_EQ(label.GetTextColour(), *wxRED);
  EXPECT_GT(RedPixels(vela_test::GrabWindow(output)), 20) << "the addresses show in red";
  vela_test::SaveScreenshot(&dialog, VELA_TEST_BINARY_DIR "/debug-console.png");

  // Up recalls the line before the newest; Down the newest again, all but its last character selected.
  pointer.ClickOn(command);
  pointer.Key(WXK_UP);
  EXPECT_EQ(command->GetValue(), "?");
  pointer.Key(WXK_DOWN);
  EXPECT_EQ(command->GetValue(), "read 0 mem 100 40");
  long from = 0, to = 0;
  command->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 16);

  // "Clear" empties the output; Esc hides the console and keeps what was typed before.
  pointer.ClickOn(dialog.FindWindow(CDebugDialog::IDC_CLEAR));
  EXPECT_EQ(output->GetValue(), "");
  pointer.ClickOn(command);
  pointer.Key(WXK_ESCAPE);
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.Logic().History().size(), 6u);
}

TEST_F(DebugConsoleOnScreen, ControlsFollowTheWindowDownToItsSmallestLayout) {
  CDebugDialog dialog(nullptr);
  ShowOnScreen(dialog);
  auto* output = Get<wxTextCtrl>(&dialog, CDebugDialog::IDC_OUTPUT);
  wxWindow* clear = dialog.FindWindow(CDebugDialog::IDC_CLEAR);

  dialog.SetClientSize(700, 400);
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetClientSize() == wxSize(700, 400); }));
  RealPointer::Settle();
  EXPECT_EQ(output->GetRect(), wxRect(7, 7, 686, 346));
  EXPECT_EQ(clear->GetRect(), wxRect(613, 370, 80, 23));
  EXPECT_EQ(dialog.FindWindow(CDebugDialog::IDC_COMMAND)->GetRect(), wxRect(84, 370, 435, 23));

  // Below 200 x 150 everything stays where it was.
  dialog.SetClientSize(190, 140);
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetClientSize().x < 200; }));
  RealPointer::Settle();
  EXPECT_EQ(output->GetRect(), wxRect(7, 7, 686, 346));
  EXPECT_EQ(clear->GetRect(), wxRect(613, 370, 80, 23));
}

}  // namespace
