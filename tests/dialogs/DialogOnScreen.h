// What the dialog window tests share: a dialog shown on the screen without a
// modal loop, its controls by id, and edits typed into with the X keyboard.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "RealPointer.h"
#include "VelaDialog.h"
#include "WxTestSupport.h"

// The control of that id and type; the test fails when there is none.
template <class Control>
Control* Get(wxWindow* dialog, int id) {
  auto* control = FindControl<Control>(dialog, id);
  EXPECT_NE(control, nullptr) << id;
  return control;
}

// Shows the dialog (its controls filled as at its start-up) and waits until it is on the screen.
inline void ShowOnScreen(VelaDialog& dialog) {
  dialog.Show();
  ASSERT_TRUE(vela_test::PumpUntil([&] { return dialog.IsShownOnScreen(); }));
  RealPointer::Settle(std::chrono::milliseconds(200));
}

// Clicks into the edit and types `text` in place of what it holds.
inline void Retype(RealPointer& pointer, wxWindow* edit, const char* text) {
  pointer.ClickOn(edit);
  pointer.Key('A', wxMOD_CONTROL);
  pointer.Type(text);
}
