// The X server's own pointer and keyboard, driven with wxUIActionSimulator:
// each step waits until the windows have seen it before the next.
#pragma once

#include <chrono>

#include "WxTestSupport.h"

class RealPointer {
 public:
  void MoveTo(wxPoint screen) { input_.MoveTo(screen); }
  // Moves in even steps, as a hand would, so the windows see the way and not only the end.
  void GlideTo(wxPoint from, wxPoint to, int steps = 8) {
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * i / steps);
  }
  void Down(int button = wxMOUSE_BTN_LEFT) { input_.Down(button); }
  void Up(int button = wxMOUSE_BTN_LEFT) { input_.Up(button); }
  void ClickAt(wxPoint screen, int modifierKey = 0, int button = wxMOUSE_BTN_LEFT) {
    MoveTo(screen);
    if (modifierKey != 0) input_.KeyDown(modifierKey);
    Down(button);
    Up(button);
    if (modifierKey != 0) input_.KeyUp(modifierKey);
  }
  // Press and release in one go (InputSteps::ClickAtOnce): for what repeats while held.
  void ClickAtOnce(wxPoint screen) {
    MoveTo(screen);
    input_.ClickAtOnce();
  }
  void DoubleClickAt(wxPoint screen) {
    MoveTo(screen);
    input_.DoubleClick();
  }
  // Clicks the middle of a control, which takes the focus with it.
  void ClickOn(wxWindow* control) { ClickAt(control->GetScreenRect().GetPosition() + control->GetSize() / 2); }
  // Types on the keyboard into the window that has the focus.
  void Type(const char* text) { input_.Text(text); }
  void Key(int keyCode, int modifiers = wxMOD_NONE) { input_.Char(keyCode, modifiers); }
  static void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(40)) {
    vela_test::InputSteps::Settle(time);
  }

 private:
  vela_test::InputSteps input_;
};

// "r,g,b" of a pixel, for messages that a person can read.
inline std::string PixelText(const wxImage& image, wxPoint at) {
  if (!image.IsOk() || at.x < 0 || at.y < 0 || at.x >= image.GetWidth() || at.y >= image.GetHeight()) return "outside";
  return std::to_string(image.GetRed(at.x, at.y)) + "," + std::to_string(image.GetGreen(at.x, at.y)) + "," +
         std::to_string(image.GetBlue(at.x, at.y));
}

inline std::string ColourText(const wxColour& colour) {
  return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," + std::to_string(colour.Blue());
}
