// Windows and quick layouts of the simulated controller. Rectangles are wall
// units of the screen's display cells (SimScreenGroups.h); a window stays on
// its screen: a move is shifted and cut to fit it.
#include <algorithm>

#include "ControllerSim.h"
#include "SimWindows.h"

namespace vela::test {
namespace {

// The screen a command addresses and its windows.
struct Screen {
  int group = 0;
  int kind = 0;
  // Filled by FindScreen; its cells bound the rectangles and display positions that the handlers
  // accept.
  SimScreenGrid grid;
  // Points into the simulator state and owns nothing, so changes made through it take effect at
  // once. It stays null when FindScreen refuses the command, hence handlers must test the refusal
  // before they use it.
  std::vector<SimWindow>* windows = nullptr;
};

// "ScreenType" names the screen, or "IsCloudScreen" the cloud screen. An
// empty text: found; else the reason to refuse the command.
std::string FindScreen(const SimCommand& command, SimState& state, bool cloudMember, Screen& screen) {
  screen.group = IntArg(command, "ScreenGroup", -1);
  if (!IsSimScreenGroup(screen.group)) return "Screen group not exist";
  // The cloud flag is read before "ScreenType", so a command that carries both goes to the cloud
  // screen. Callers that pass false for `cloudMember` ignore the flag and need a "ScreenType".
  if (cloudMember && IntArg(command, "IsCloudScreen") != 0) {
    screen.kind = kCloudScreen;
  } else if (command.args["ScreenType"].isInt()) {
    screen.kind = command.args["ScreenType"].asInt();
  } else {
    return "Screen type missing";
  }
  screen.grid = ScreenGridOf(state, screen.group, screen.kind);
  // A grid without cells means the screen is not in use. The test comes before the window lookup,
  // so a refused command leaves `windows` null.
  if (screen.grid.Empty()) return "Screen not in use";
  screen.windows = &state.Part<SimWindows>().groups[screen.group][screen.kind];
  return {};
}

// Returns end() when the id is absent. AddWindows keeps ids unique within one screen's list, not
// across screens, so an id has meaning only together with its screen.
std::vector<SimWindow>::iterator FindWindow(std::vector<SimWindow>& windows, int id) {
  return std::find_if(windows.begin(), windows.end(), [id](const SimWindow& window) { return window.id == id; });
}

// The order is left, top, right, bottom. Empty and reversed rectangles are refused: [0, 0, 10, 0]
// has height 0. The size test runs after the assignment, so `rect` may have changed even when the
// result is false.
bool ReadRect(const Json::Value& value, SimRect& rect) {
  if (!value.isArray() || value.size() != 4) return false;
  for (const Json::Value& edge : value) {
    if (!edge.isInt()) return false;
  }
  rect = {value[0].asInt(), value[1].asInt(), value[2].asInt(), value[3].asInt()};
  return rect.Width() > 0 && rect.Height() > 0;
}

Json::Value RectValue(const SimRect& rect) {
  Json::Value array(Json::arrayValue);
  for (int edge : {rect.left, rect.top, rect.right, rect.bottom}) array.append(edge);
  return array;
}

// Answers the rectangle in effect after the command, which can differ from the one requested.
Json::Value OkWithRect(const SimRect& rect) {
  Json::Value reply = ControllerSim::Ok();
  reply["WindowRect"] = RectValue(rect);
  return reply;
}

// The source of a window: `local` or `stream` in "Type". New windows carry the
// stream's size, a change of source does not.
std::string ReadSource(const Json::Value& args, const char* local, const char* stream, bool withSize, SimWindow& window) {
  // An unknown type returns before any member of the window is written. Missing members take 0 or
  // an empty text and are no reason to refuse.
  const std::string type = args.get("Type", "").asString();
  if (type == local) {
    window.isLocal = true;
    window.videoId = args.get("VideoId", 0).asInt();
    // The address of an earlier stream is dropped here, and the stream branch likewise resets the
    // video id, so a window does not carry both sources after a change.
    window.url.clear();
  } else if (type == stream) {
    window.isLocal = false;
    window.videoId = 0;
    window.url = args.get("Url", "").asString();
    window.transferMode = args.get("TransferMode", 0).asInt();
    // ChangeVideo passes false here, which leaves the size the window already had.
    if (withSize) {
      window.videoWidth = args.get("VideoWidth", 0).asInt();
      window.videoHeight = args.get("VideoHeight", 0).asInt();
    }
  } else {
    return "Unknown video type";
  }
  window.videoName = args.get("VideoName", "").asString();
  return {};
}

// A new window from the members of "NewWindow" or of one "WindowList" entry.
std::string ReadNewWindow(const Json::Value& args, bool withRect, SimWindow& window) {
  // Source, id and rectangle are checked in this order, and the first failure is the answer. The
  // window may be half filled by then, so callers read into a local one and drop it on refusal.
  std::string refused = ReadSource(args, "LocalVideo", "NetVideo", true, window);
  if (!refused.empty()) return refused;
  if (!args["WindowId"].isInt()) return "Window id missing";
  window.id = args["WindowId"].asInt();
  window.name = args.get("WindowName", "").asString();
  // Quick layouts pass false for `withRect` because they assign the rectangle themselves.
  if (withRect && !ReadRect(args["WindowRect"], window.rect)) return "Window rectangle invalid";
  return {};
}

// Adds windows to a screen, all of them or none.
std::string AddWindows(std::vector<SimWindow>& windows, const std::vector<SimWindow>& added) {
  // Each id is compared with the open windows and with the entries before it in the same batch.
  // For ids 5, 7, 5 the third entry meets the first and the batch is refused.
  for (std::size_t i = 0; i < added.size(); ++i) {
    bool taken = FindWindow(windows, added[i].id) != windows.end() ||
                 std::any_of(added.begin(), added.begin() + i, [&](const SimWindow& w) { return w.id == added[i].id; });
    if (taken) return "Window id " + std::to_string(added[i].id) + " already exists";
  }
  // Reached only when no id clashes, so a refusal leaves the list as it was. The end of the list
  // is the top of the stack, so new windows open above the others.
  windows.insert(windows.end(), added.begin(), added.end());
  return {};
}

// The requested rectangle shifted onto the screen, and cut where it is larger.
SimRect FitToScreen(const SimRect& requested, const SimRect& whole) {
  // The size is cut before the position is clamped; otherwise the upper bound of std::clamp could
  // fall below the lower one, which is undefined. On a screen from 0 to 100, a request of 90 to
  // 120 keeps width 30 and becomes 70 to 100, while 20 to 170 is cut to width 100 and becomes 0 to
  // 100.
  const int width = std::min(requested.Width(), whole.Width());
  const int height = std::min(requested.Height(), whole.Height());
  const int left = std::clamp(requested.left, whole.left, whole.right - width);
  const int top = std::clamp(requested.top, whole.top, whole.bottom - height);
  return {left, top, left + width, top + height};
}

// The display cells a window touches, as one rectangle.
SimRect CellsUnder(const SimRect& rect, const SimScreenGrid& grid) {
  const SimRect first = grid.Cell(grid.ColAt(rect.left), grid.RowAt(rect.top));
  // Right and bottom edges lie just outside the rectangle, hence the - 1. With cells 50 units
  // wide, a window from 10 to 100 ends in the cell of unit 99; looking up 100 would take in the
  // next cell too.
  const SimRect last = grid.Cell(grid.ColAt(rect.right - 1), grid.RowAt(rect.bottom - 1));
  return {first.left, first.top, last.right, last.bottom};
}

// Splits an area into cols x rows rectangles in row order; the last column and
// row take what the division leaves.
std::vector<SimRect> SplitArea(const SimRect& area, int cols, int rows) {
  std::vector<SimRect> rects;
  // Integer division rounds down, and the remainder goes to the last column. A width of 100 in 3
  // columns gives 33 per column, with edges 0, 33, 66 and 100. Both counts must be above zero,
  // which callers check first.
  const int width = area.Width() / cols;
  const int height = area.Height() / rows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      rects.push_back({area.left + c * width, area.top + r * height, c == cols - 1 ? area.right : area.left + (c + 1) * width,
                       r == rows - 1 ? area.bottom : area.top + (r + 1) * height});
    }
  }
  return rects;
}

// Replaces the windows of `area` on a screen with a grid of the command's
// "WindowList" and answers the rectangle of each.
Json::Value PlaceQuickLayout(const SimCommand& command, Screen& screen, const SimRect& area, int cols, int rows) {
  // Everything is built in local lists and the screen is assigned last, so a refusal at any step
  // leaves the open windows untouched.
  const Json::Value& list = command.args["WindowList"];
  const int count = cols * rows;
  if (count <= 0) return ControllerSim::Fail("Empty layout");
  if (!list.isArray() || static_cast<int>(list.size()) != count) {
    return ControllerSim::Fail("Expected " + std::to_string(count) + " windows");
  }
  std::vector<SimRect> rects = SplitArea(area, cols, rows);
  std::vector<SimWindow> added(count);
  for (int i = 0; i < count; ++i) {
    if (list[i].isMember("WindowRect")) return ControllerSim::Fail("Quick layouts place the windows themselves");
    std::string refused = ReadNewWindow(list[i], false, added[i]);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    added[i].rect = rects[i];
  }
  // A window that overlaps the area even partly is dropped whole, including one that reaches into
  // a neighbouring display.
  std::vector<SimWindow> kept;
  for (const SimWindow& window : *screen.windows) {
    if (!window.rect.Overlaps(area)) kept.push_back(window);
  }
  // Ids are checked against the kept windows, not the replaced ones, so a layout may reuse the ids
  // of the windows it replaces. Kept windows hold their order, below the new ones.
  std::string refused = AddWindows(kept, added);
  if (!refused.empty()) return ControllerSim::Fail(refused);
  *screen.windows = kept;
  // "RectList" follows the order of "WindowList": row by row, left to right.
  Json::Value reply = ControllerSim::Ok();
  reply["RectList"] = Json::Value(Json::arrayValue);
  for (const SimRect& rect : rects) {
    Json::Value entry(Json::objectValue);
    entry["WindowRect"] = RectValue(rect);
    reply["RectList"].append(entry);
  }
  return reply;
}

// Grids of "OneScreenQuickWindow" by mode: columns, rows.
const int kQuickGrids[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {10, 6}, {8, 6}};

// Commands that act on one open window: the handler gets the screen and the window.
using WindowAction = Json::Value (*)(const SimCommand&, Screen&, std::vector<SimWindow>::iterator);

// Wraps an action into a handler that finds the screen and the window first, so actions start with
// a valid iterator. The action is a plain function pointer, so lambdas passed here cannot capture
// anything.
ControllerSim::Handler OnWindow(WindowAction action) {
  return [action](const SimCommand& command, SimState& state) {
    Screen screen;
    std::string refused = FindScreen(command, state, true, screen);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    // The iterator points into the screen's own list. An action that reorders or erases must not
    // expect it to denote the same window afterwards.
    auto window = FindWindow(*screen.windows, IntArg(command, "WindowId", -1));
    if (window == screen.windows->end()) return ControllerSim::Fail("Window not exist");
    return action(command, screen, window);
  };
}

void RegisterWindowCommands(ControllerSim& sim) {
  sim.Register("GetCurrentModal", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScreenGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    SimGroupWindows& screens = state.Part<SimWindows>().groups[group];
    Json::Value reply = ControllerSim::Ok();
    // Maps reply members to screen kinds; windows on a kind outside this table are not reported.
    const std::pair<const char*, int> lists[] = {{"MainScrList", 0}, {"LeftScrList", 2}, {"RightScrList", 3}};
    for (const auto& [member, kind] : lists) {
      // Set before the loop so that a screen without windows answers an empty array instead of
      // null.
      reply[member] = Json::Value(Json::arrayValue);
      for (const SimWindow& window : screens[kind]) reply[member].append(WindowListEntry(window));
    }
    return reply;
  });

  sim.Register("NewWindow", [](const SimCommand& command, SimState& state) {
    Screen screen;
    std::string refused = FindScreen(command, state, true, screen);
    SimWindow window;
    // Each step runs only while nothing has been refused. This matters for the next line, since
    // `screen.windows` is null after a failed FindScreen.
    if (refused.empty()) refused = ReadNewWindow(command.args, true, window);
    if (refused.empty()) refused = AddWindows(*screen.windows, {window});
    return refused.empty() ? ControllerSim::Ok() : ControllerSim::Fail(refused);
  });

  sim.Register("NewWindowList", [](const SimCommand& command, SimState& state) {
    Screen screen;
    std::string refused = FindScreen(command, state, false, screen);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    std::vector<SimWindow> added;
    // All entries are read before any is added, so one bad entry refuses the whole list. An empty
    // list adds nothing and still answers Ok.
    for (const Json::Value& entry : command.args["WindowList"]) {
      added.emplace_back();
      refused = ReadNewWindow(entry, true, added.back());
      if (!refused.empty()) return ControllerSim::Fail(refused);
    }
    refused = AddWindows(*screen.windows, added);
    return refused.empty() ? ControllerSim::Ok() : ControllerSim::Fail(refused);
  });

  // Checks the group and changes no state.
  sim.Register("RefreshModal", [](const SimCommand& command, SimState&) {
    return IsSimScreenGroup(IntArg(command, "ScreenGroup", -1)) ? ControllerSim::Ok()
                                                                : ControllerSim::Fail("Screen group not exist");
  });

  sim.Register("MoveWindow", OnWindow([](const SimCommand& command, Screen& screen, auto window) {
    SimRect requested;
    if (!ReadRect(command.args["WindowRect"], requested)) return ControllerSim::Fail("Window rectangle invalid");
    window->rect = FitToScreen(requested, screen.grid.Whole());
    // A move gives up the saved rectangle, so a later RestoreWindow leaves the window where it was
    // moved to.
    window->beforeResize.reset();
    // Copied before the rotation, because afterwards `window` denotes whichever window slid into
    // that place.
    const SimRect applied = window->rect;
    // Brings the window to the end of the list, the top, and keeps the order of the rest: moving B
    // in A, B, C, D gives A, C, D, B.
    if (IntArg(command, "SetTopMost") != 0) std::rotate(window, window + 1, screen.windows->end());
    return OkWithRect(applied);
  }));

  sim.Register("EnlargeWindow", OnWindow([](const SimCommand&, Screen& screen, auto window) {
    // Saved only if nothing is saved yet. EnlargeWindow followed by FullScreenWindow therefore
    // still restores the rectangle from before the first of them.
    if (!window->beforeResize) window->beforeResize = window->rect;
    window->rect = CellsUnder(window->rect, screen.grid);
    return OkWithRect(window->rect);
  }));

  sim.Register("FullScreenWindow", OnWindow([](const SimCommand&, Screen& screen, auto window) {
    if (!window->beforeResize) window->beforeResize = window->rect;
    window->rect = screen.grid.Whole();
    return OkWithRect(window->rect);
  }));

  sim.Register("RestoreWindow", OnWindow([](const SimCommand&, Screen&, auto window) {
    // Without a saved rectangle the window stays as it is and the reply is still Ok.
    if (window->beforeResize) window->rect = *window->beforeResize;
    // Cleared so that the next enlargement saves the rectangle of that moment.
    window->beforeResize.reset();
    return OkWithRect(window->rect);
  }));

  sim.Register("SetWindowPos", OnWindow([](const SimCommand& command, Screen& screen, auto window) {
    const std::string type = command.args.get("Type", "").asString();
    auto& windows = *screen.windows;
    if (type == "MoveTop") {
      std::rotate(window, window + 1, windows.end());
    } else if (type == "MoveBottom") {
      // Moves the window to the front of the list, the bottom of the stack, and shifts those
      // before it up by one: C in A, B, C gives C, A, B.
      std::rotate(windows.begin(), window, window + 1);
    } else if (type == "MoveUp") {
      // A window already on top stays there and the command still succeeds; MoveDown treats the
      // bottom one the same way.
      if (window + 1 != windows.end()) std::iter_swap(window, window + 1);
    } else if (type == "MoveDown") {
      if (window != windows.begin()) std::iter_swap(window, window - 1);
    } else {
      return ControllerSim::Fail("Unknown move type");
    }
    return ControllerSim::Ok();
  }));

  sim.Register("ChangeVideo", OnWindow([](const SimCommand& command, Screen&, auto window) {
    // Works on a copy, so a refused change leaves the window as it was. Id, name, rectangle and
    // saved rectangle carry over.
    SimWindow changed = *window;
    // The type names here differ from those of a new window ("LocalVideo", "NetVideo") and match
    // what WindowListEntry reports.
    std::string refused = ReadSource(command.args, "LocalWindow", "NetWindow", false, changed);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    *window = changed;
    return ControllerSim::Ok();
  }));

  sim.Register("CloseWindow", [](const SimCommand& command, SimState& state) {
    int group = IntArg(command, "ScreenGroup", -1);
    if (!IsSimScreenGroup(group)) return ControllerSim::Fail("Screen group not exist");
    // A negative id closes the windows on all screens of the group, and no screen has to be named
    // for it.
    if (IntArg(command, "WindowId", -1) < 0) {
      state.Part<SimWindows>().groups[group].clear();
      return ControllerSim::Ok();
    }
    // The wrapper is built and called on the spot, so closing a single window gets the same screen
    // and id checks as the other window commands.
    return OnWindow([](const SimCommand&, Screen& screen, auto window) {
      screen.windows->erase(window);
      return ControllerSim::Ok();
    })(command, state);
  });

  sim.Register("ClearScreenWindow", [](const SimCommand& command, SimState& state) {
    Screen screen;
    std::string refused = FindScreen(command, state, false, screen);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    // Columns and rows count from 1 in commands and from 0 in the grid, so 1 becomes 0, and 0
    // becomes -1 and is refused.
    const int col = IntArg(command, "ScreenCol") - 1;
    const int row = IntArg(command, "ScreenRow") - 1;
    if (col < 0 || col >= screen.grid.Cols() || row < 0 || row >= screen.grid.Rows()) {
      return ControllerSim::Fail("Display not exist");
    }
    const SimRect cell = screen.grid.Cell(col, row);
    // Removes whole windows, even those that cover just part of this display.
    std::erase_if(*screen.windows, [&](const SimWindow& window) { return window.rect.Overlaps(cell); });
    return ControllerSim::Ok();
  });

  sim.Register("OneScreenQuickWindow", [](const SimCommand& command, SimState& state) {
    Screen screen;
    std::string refused = FindScreen(command, state, false, screen);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    const int mode = IntArg(command, "Mode", -1);
    // The limit must match the six entries of kQuickGrids, since the mode indexes that table
    // below. Mode 4, for instance, is 10 by 6 and expects 60 windows.
    if (mode < 0 || mode > 5) return ControllerSim::Fail("Unknown mode");
    const int col = IntArg(command, "ScreenCol") - 1;
    const int row = IntArg(command, "ScreenRow") - 1;
    if (col < 0 || col >= screen.grid.Cols() || row < 0 || row >= screen.grid.Rows()) {
      return ControllerSim::Fail("Display not exist");
    }
    return PlaceQuickLayout(command, screen, screen.grid.Cell(col, row), kQuickGrids[mode][0], kQuickGrids[mode][1]);
  });

  sim.Register("FullScreenQuickWindow", [](const SimCommand& command, SimState& state) {
    Screen screen;
    std::string refused = FindScreen(command, state, true, screen);
    if (!refused.empty()) return ControllerSim::Fail(refused);
    const int cols = IntArg(command, "WindowCols");
    const int rows = IntArg(command, "WindowRows");
    // At most one column per unit of width and one row per unit of height, so SplitArea gets a
    // cell size of at least 1 and yields no empty rectangles.
    if (cols <= 0 || rows <= 0 || cols > screen.grid.Whole().Width() || rows > screen.grid.Whole().Height()) {
      return ControllerSim::Fail("Layout does not fit the screen");
    }
    return PlaceQuickLayout(command, screen, screen.grid.Whole(), cols, rows);
  });
}

// Exists for its initialiser, which hands the registration function over during static
// initialisation, so no other code has to call it by name.
const bool windowCommandsRegistered = RegisterCommandFamily(&RegisterWindowCommands);

}  // namespace

// Gives the video id for local windows and the address for streams, so readers should look at
// "Type" first. Stream size and transfer mode are not part of the entry.
Json::Value WindowListEntry(const SimWindow& window) {
  Json::Value entry(Json::objectValue);
  entry["WindowId"] = window.id;
  entry["WindowName"] = window.name;
  entry["VideoName"] = window.videoName;
  if (window.isLocal) {
    entry["Type"] = "LocalWindow";
    entry["VideoId"] = window.videoId;
  } else {
    entry["Type"] = "NetWindow";
    entry["Url"] = window.url;
  }
  entry["WindowRect"] = RectValue(window.rect);
  return entry;
}

}  // namespace vela::test
