// What Lanseek's GUI tests install for the user's side of the dialogs: message
// boxes recorded and answered with OK, the file dialog answered with the
// test's file, and modal runs either shown and worked by the test's script or
// run for real (worked through vela_test::WhenModalShown).
#pragma once

#include <functional>
#include <vector>

#include "LanseekPrompts.h"

struct Message {
  wxString text;
  wxString caption;
};

class RecordingPrompts : public LanseekPrompts {
 public:
  int ShowMessage(wxWindow*, const wxString& text, const wxString& caption, long) override {
    messages.push_back({text, caption});
    return wxOK;
  }
  wxString ChooseFile(wxWindow*) override { return chosenFile; }
  int RunModal(wxDialog& dialog) override {
    ++modalRuns;
    if (modalForReal) return LanseekPrompts::RunModal(dialog);
    dialog.Show();
    int result = script ? script(dialog) : wxID_CANCEL;
    dialog.Hide();
    return result;
  }
  bool HasMessage(const wxString& text) const {
    for (const Message& message : messages) {
      if (message.text == text) return true;
    }
    return false;
  }

  std::vector<Message> messages;
  wxString chosenFile;
  int modalRuns = 0;
  // Whether dialogs run modally as in the program (worked by the test through
  // vela_test::WhenModalShown) rather than shown and worked by `script`.
  bool modalForReal = false;
  std::function<int(wxDialog&)> script;
};
