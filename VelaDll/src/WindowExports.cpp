// Windows on the wall: the list of open windows; opening, moving, resizing,
// restacking, re-sourcing, closing and clearing them; and the quick layouts
// that fill one display or a whole screen with a grid of windows at once.
#include <cstdint>
#include <string>

#include "Envelope.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// "IsCloudScreen" always; "ScreenType" only for a window that is not on the
// cloud screen, which has no screen kind of its own.
void AddScreenMembers(Json::Value& command, int screenGroup, int screenType, int isCloudScreen) {
  command["IsCloudScreen"] = isCloudScreen;
  command["ScreenGroup"] = screenGroup;
  if (isCloudScreen == 0) command["ScreenType"] = screenType;
}

// The source of a window: a controller source (Type 1) or a stream (Type 0);
// any other Type names none. A new window says `local` or `stream` and gives
// the stream's size; a change of source says otherwise and keeps the size.
void AddSourceMembers(Json::Value& target, const S_WINDOW_PARA& window, const char* local, const char* stream,
                      bool withStreamSize) {
  if (window.Type == 1) {
    target["Type"] = local;
    target["VideoId"] = window.VideoId;
  } else if (window.Type == 0) {
    target["Type"] = stream;
    target["Url"] = FieldToUtf8(window.Url);
    target["TransferMode"] = window.TransferMode;
    if (withStreamSize) {
      target["VideoWidth"] = window.VideoWidth;
      target["VideoHeight"] = window.VideoHeight;
    }
  }
  target["VideoName"] = FieldToUtf8(window.VideoName);
  target["WindowId"] = window.WindowId;
}

// The members that describe one window to open.
Json::Value WindowMembers(const S_WINDOW_PARA& window, bool withRect) {
  Json::Value members(Json::objectValue);
  AddSourceMembers(members, window, "LocalVideo", "NetVideo", true);
  members["WindowName"] = FieldToUtf8(window.WindowName);
  if (withRect) members["WindowRect"] = IntArray(window.WindowRect);
  return members;
}

Json::Value WindowList(const S_WINDOW_PARA* windows, std::size_t count, bool withRects) {
  Json::Value list(Json::arrayValue);
  for (std::size_t i = 0; i < count; ++i) list.append(WindowMembers(windows[i], withRects));
  return list;
}

S_WINDOW_RECT RectOf(const Json::Value& object) {
  int edges[4] = {};
  ReadIntSlots(ReadArray(object, "WindowRect"), edges);
  return S_WINDOW_RECT{edges[0], edges[1], edges[2], edges[3]};
}

void FillWindowInfo(const Json::Value& element, S_WINDOW_INFO& info) {
  info.WindowId = ReadInt(element, "WindowId");
  Utf8ToAnsi(ReadText(element, "WindowName"), info.WindowName);
  // Anything but exactly "LocalWindow" is a network stream.
  info.IsLocal = ReadText(element, "Type") == "LocalWindow" ? 1 : 0;
  if (info.IsLocal) {
    info.VideoId = ReadInt(element, "VideoId");
  } else {
    Utf8ToAnsi(ReadText(element, "Url"), info.Url);
  }
  ReadIntSlots(ReadArray(element, "WindowRect"), info.WindowRect);
}

// Restore, enlarge and full screen: the controller computes the rectangle and
// answers it; the caller's rectangle changes only on success.
int WindowRectCommand(const char* name, int screenGroup, int screenType, int windowId, S_WINDOW_RECT* rect,
                      int isCloudScreen) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand(name);
    AddScreenMembers(command, screenGroup, screenType, isCloudScreen);
    command["WindowId"] = windowId;
    Json::Value reply;
    if (!PostAndParse(command, reply) || !CheckStatusKeepMessage(reply, error)) return false;
    if (rect) *rect = RectOf(reply);
    return true;
  });
}

const char* const kMoveTypes[] = {"MoveDown", "MoveUp", "MoveTop", "MoveBottom"};

// Windows of the quick layouts by QUICK_WINDOW_MODE.
const int kQuickWindowCounts[] = {1, 4, 9, 16, 60, 48};

// Posts a quick layout and hands back one rectangle per window sent, whatever
// the length of the reply's "RectList": callers read one per window, so the
// list never ends before that, and rectangles the reply adds are not kept.
bool PostQuickLayout(const Json::Value& command, std::size_t windowsSent, S_WINDOW_RECT** rectList,
                     std::string& error) {
  Json::Value reply;
  if (!PostAndParse(command, reply) || !CheckStatusKeepMessage(reply, error)) return false;
  const Json::Value& rects = ReadArray(reply, "RectList");
  S_WINDOW_RECT* list = AllocateList<S_WINDOW_RECT>(windowsSent);
  for (unsigned i = 0; i < windowsSent && i < rects.size(); ++i) list[i] = RectOf(rects[i]);
  if (rectList) {
    *rectList = list;
  } else {
    FreeList(list);
  }
  return true;
}

}  // namespace

VELA_API int Vela_GetWindowList(int screenGroup, S_WINDOW_INFO **mainList, int *mainCount,
                                S_WINDOW_INFO **leftList, int *leftCount,
                                S_WINDOW_INFO **rightList, int *rightCount) {
  return RunCommand([&](std::string& error) {
    if (!mainList || !mainCount || !leftList || !leftCount || !rightList || !rightCount) return false;
    Json::Value reply;
    if (!GetAndParse("GetCurrentModal&ScreenGroup=" + std::to_string(screenGroup), reply)) return false;
    if (!CheckStatusKeepMessage(reply, error)) return false;
    // All three lists are read before any count or pointer is written.
    PendingList<S_WINDOW_INFO> main(ReadArray(reply, "MainScrList"), FillWindowInfo);
    PendingList<S_WINDOW_INFO> left(ReadArray(reply, "LeftScrList"), FillWindowInfo);
    PendingList<S_WINDOW_INFO> right(ReadArray(reply, "RightScrList"), FillWindowInfo);
    main.CommitTo(mainList, mainCount);
    left.CommitTo(leftList, leftCount);
    right.CommitTo(rightList, rightCount);
    return true;
  });
}

VELA_API int Vela_NewVelaWindow(int screenGroup, int screenType, S_WINDOW_PARA window, int isCloudScreen) {
  return RunCommand([&](std::string& error) {
    Json::Value command = WindowMembers(window, true);
    command["Command"] = "NewWindow";
    AddScreenMembers(command, screenGroup, screenType, isCloudScreen);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_NewWindowList(int screenGroup, int screenType, S_WINDOW_PARA *windows, int count) {
  return RunCommand([&](std::string& error) {
    if (count > 0 && !windows) {
      error = "No windows given for a list of " + std::to_string(count);
      return false;
    }
    Json::Value command = NewCommand("NewWindowList");
    command["ScreenGroup"] = screenGroup;
    command["ScreenType"] = screenType;
    if (count > 0) command["WindowList"] = WindowList(windows, static_cast<std::size_t>(count), true);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_RefreshModal(int screenGroup, int isCloudScreen) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("RefreshModal");
    command["ScreenGroup"] = screenGroup;
    command["IsCloudScreen"] = isCloudScreen;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_RestoreWindow(int screenGroup, int screenType, int windowId, S_WINDOW_RECT *rect,
                                int isCloudScreen) {
  return WindowRectCommand("RestoreWindow", screenGroup, screenType, windowId, rect, isCloudScreen);
}

VELA_API int Vela_EnlargeWindow(int screenGroup, int screenType, int windowId, S_WINDOW_RECT *rect,
                                int isCloudScreen) {
  return WindowRectCommand("EnlargeWindow", screenGroup, screenType, windowId, rect, isCloudScreen);
}

VELA_API int Vela_FullScreenVelaWindow(int screenGroup, int screenType, int windowId, S_WINDOW_RECT *rect,
                                       int isCloudScreen) {
  return WindowRectCommand("FullScreenWindow", screenGroup, screenType, windowId, rect, isCloudScreen);
}

VELA_API int Vela_CloseVelaWindow(int screenGroup, int screenType, int windowId, int isCloudScreen) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("CloseWindow");
    command["IsCloudScreen"] = isCloudScreen;
    command["ScreenGroup"] = screenGroup;
    command["WindowId"] = windowId;
    // A negative window id closes every window of the screen group: no screen.
    if (windowId >= 0 && isCloudScreen == 0) command["ScreenType"] = screenType;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_ClearScreenWindow(int screenGroup, int screenType, int screenCol, int screenRow) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ClearScreenWindow");
    command["ScreenGroup"] = screenGroup;
    command["ScreenType"] = screenType;
    command["ScreenCol"] = screenCol;
    command["ScreenRow"] = screenRow;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_MoveVelaWindow(int screenGroup, int screenType, int windowId, S_WINDOW_RECT rect,
                                 S_WINDOW_RECT *applied, int setTopMost, int isMoving, int isCloudScreen) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("MoveWindow");
    AddScreenMembers(command, screenGroup, screenType, isCloudScreen);
    command["WindowId"] = windowId;
    const int edges[4] = {rect.left, rect.top, rect.right, rect.bottom};
    command["WindowRect"] = IntArray(edges);
    command["SetTopMost"] = setTopMost;
    command["IsMoving"] = isMoving;
    Json::Value reply;
    if (!PostAndParse(command, reply) || !CheckStatusKeepMessage(reply, error)) return false;
    if (applied) *applied = RectOf(reply);
    return true;
  });
}

VELA_API int Vela_ChangeVideo(int screenGroup, int screenType, S_WINDOW_PARA window, int isCloudScreen) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ChangeVideo");
    AddScreenMembers(command, screenGroup, screenType, isCloudScreen);
    // The window keeps its title and rectangle.
    AddSourceMembers(command, window, "LocalWindow", "NetWindow", false);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_SetWinPos(int screenGroup, int screenType, int code, int windowId, int isCloudScreen) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("SetWindowPos");
    AddScreenMembers(command, screenGroup, screenType, isCloudScreen);
    if (code >= WINDOW_MOVE_DOWN && code <= WINDOW_MOVE_BOTTOM) command["Type"] = kMoveTypes[code];
    command["WindowId"] = windowId;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_OneScreenQuickWindow(int screenGroup, int screenType, int screenCol, int screenRow, int mode,
                                       S_WINDOW_PARA *windows, S_WINDOW_RECT **rectList) {
  return RunCommand([&](std::string& error) {
    // An unknown mode (a negative one too) sends nothing and names no reason.
    if (static_cast<unsigned>(mode) > QUICK_WINDOW_8X6) return false;
    const auto count = static_cast<std::size_t>(kQuickWindowCounts[mode]);
    if (!windows) {
      error = "No windows given for a quick layout of " + std::to_string(count);
      return false;
    }
    Json::Value command = NewCommand("OneScreenQuickWindow");
    command["ScreenGroup"] = screenGroup;
    command["ScreenType"] = screenType;
    command["ScreenCol"] = screenCol;
    command["ScreenRow"] = screenRow;
    command["Mode"] = mode;
    command["WindowList"] = WindowList(windows, count, false);
    return PostQuickLayout(command, count, rectList, error);
  });
}

VELA_API int Vela_FullScreenQuickWindow(int screenGroup, int screenType, int windowCols, int windowRows,
                                        S_WINDOW_PARA *windows, S_WINDOW_RECT **rectList, int isCloudScreen) {
  return RunCommand([&](std::string& error) {
    // Two negative counts must not make a grid, nor a product that no int holds
    // or a grid larger than any a caller builds make the library read past the
    // caller's windows.
    if (windowCols > VELA_QUICK_WINDOW_MAX_COLS || windowRows > VELA_QUICK_WINDOW_MAX_ROWS ||
        (windowCols < 0 && windowRows < 0)) {
      error = "A quick layout has at most " + std::to_string(VELA_QUICK_WINDOW_MAX_COLS) + " columns and " +
              std::to_string(VELA_QUICK_WINDOW_MAX_ROWS) + " rows, not " + std::to_string(windowCols) + " x " +
              std::to_string(windowRows);
      return false;
    }
    const std::int64_t product = static_cast<std::int64_t>(windowCols) * windowRows;
    const std::size_t count = product > 0 ? static_cast<std::size_t>(product) : 0;
    if (count > 0 && !windows) {
      error = "No windows given for a quick layout of " + std::to_string(count);
      return false;
    }
    Json::Value command = NewCommand("FullScreenQuickWindow");
    AddScreenMembers(command, screenGroup, screenType, isCloudScreen);
    command["WindowCols"] = windowCols;
    command["WindowRows"] = windowRows;
    if (count > 0) command["WindowList"] = WindowList(windows, count, false);
    return PostQuickLayout(command, count, rectList, error);
  });
}
