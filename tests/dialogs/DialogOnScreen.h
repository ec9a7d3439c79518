// What the dialog window tests share: a dialog shown on the screen without a
// modal loop, its controls by id, edits and address boxes typed into and
// lists chosen from with the X keyboard, list items clicked, text seen on
// screen.
#pragma once

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listctrl.h>

#include <chrono>
#include <string>
#include <vector>

#include "IpAddressCtrl.h"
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

// Chooses item `index` of a drop-down list from the keyboard, as a user who
// moved the focus to it would: Home, then Down until the item.
inline void ChooseWithKeys(RealPointer& pointer, wxChoice* choice, int index) {
  // The keyboard goes to the window under the pointer.
  pointer.MoveTo(choice->GetScreenRect().GetPosition() + choice->GetSize() / 2);
  choice->SetFocus();
  RealPointer::Settle();
  pointer.Key(WXK_HOME);
  for (int i = 0; i < index; ++i) pointer.Key(WXK_DOWN);
}

// Clicks the middle of a list's item.
inline void ClickItem(RealPointer& pointer, wxListCtrl* list, long item) {
  wxRect rect;
  ASSERT_TRUE(list->GetItemRect(item, rect));
  pointer.ClickAt(list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
}

// True when pixels of the control's inner part much darker than its
// background span more than a few columns: text shows in it. The blinking
// caret of an empty box is one or two columns and no text.
inline bool ShowsText(wxWindow* control) {
  const wxImage picture = vela_test::GrabWindow(control);
  int darkColumns = 0;
  for (int x = 4; x < picture.GetWidth() - 4; ++x) {
    int dark = 0;
    for (int y = 4; y < picture.GetHeight() - 4; ++y) {
      if (picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) < 200) ++dark;
    }
    if (dark > 0) ++darkColumns;
  }
  return darkColumns > 4;
}

// Types a dotted address into an address box, one number into each field; an
// empty number leaves its field blank.
inline void TypeAddress(RealPointer& pointer, IpAddressCtrl* box, const std::vector<std::string>& numbers) {
  for (int i = 0; i < 4; ++i) {
    pointer.ClickOn(box->Field(i));
    pointer.Key('A', wxMOD_CONTROL);
    pointer.Key(WXK_DELETE);
    if (i < static_cast<int>(numbers.size()) && !numbers[i].empty()) pointer.Type(numbers[i].c_str());
  }
}
