// Where the main window opens: where and how large it was when it last
// closed (a language change closes it and starts the program again), so that
// the operator finds it as they left it; maximised when it was, and the first
// time, when nothing is remembered yet.
#pragma once

#include <optional>

struct FramePlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximized = true;
  friend bool operator==(const FramePlacement&, const FramePlacement&) = default;
};

// The placement kept in the program's settings; none when nothing usable is kept.
std::optional<FramePlacement> StoredFramePlacement();
void StoreFramePlacement(const FramePlacement& placement);

// The placement to open with on a display whose usable area is `area`: the
// stored one when enough of it lies on the area to be taken with the mouse,
// otherwise none (the window's own size, maximised).
std::optional<FramePlacement> OpeningPlacement(const std::optional<FramePlacement>& stored, const FramePlacement& area);
