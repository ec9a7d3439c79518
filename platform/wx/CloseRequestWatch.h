// The window manager's close requests for one top-level window, seen as the X
// server delivers them. GTK drops such a request while a menu or a modal
// dialog holds the input (ToolkitInput.h), and wx ignores it while its modal
// dialog runs, so the window would never hear of it. One window at a time is
// watched; without an X display nothing is.
#pragma once

class wxTopLevelWindow;

class CloseRequestWatch {
 public:
  explicit CloseRequestWatch(wxTopLevelWindow& window);
  ~CloseRequestWatch();
  CloseRequestWatch(const CloseRequestWatch&) = delete;
  CloseRequestWatch& operator=(const CloseRequestWatch&) = delete;

  // Whether a request came since the last call (it is taken).
  bool TakeRequest();

 private:
  // The window's X window, whenever it has one.
  void FollowWindow();

  wxTopLevelWindow& window_;
  bool watching_ = false;
};
