// The private notification that views, panes, viewers and the wall model hand
// to the main frame instead of calling each other: a code and its payload. The
// payload travels by value, so whoever handles a notice owns what it carries.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

enum MainFrameNotifyCode : int {
  MFN_LOAD_MODAL = 2,
  MFN_LAYOUT_CHANGED = 41,
  MFN_REFRESH_INPUTS = 52,
  MFN_REFRESH_INPUTS2 = 63,
  MFN_EDIT_CAPTION = 1000,
  MFN_WINDOW_SELECTED = 1001,
  MFN_CAPTION_CLOSED = 1002,
  MFN_NEW_WINDOW = 1003,
  MFN_LOG_ERROR = 1005,
  MFN_LOG_DEBUG = 1006,
  MFN_MAIN_VIEW_CLOSED = 2001,
  MFN_GROUP_ACTIVATED = 2004,
  MFN_SHOW_SOURCE_PROPS = 2005,
  MFN_PREVIEW_SOURCE = 2006,
  MFN_PREVIEW_SOURCE2 = 2008,
  MFN_SHOW_SOURCE_PROPS2 = 2009,
  MFN_SOURCE_DRAG = 2010,
  MFN_SHOW_WINDOW_PROPS = 2011,
  MFN_SHOW_SCREEN_PROPS2 = 2012,
  MFN_SHOW_IPCAM_PROPS = 2016,
  MFN_SHOW_SCREEN_PROPS = 2017,
};

// A rectangle in wall coordinates of a drawing view.
struct NoticeRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const NoticeRect&, const NoticeRect&) = default;
};

// A caption closed with its window button in a drawing view.
struct NoticeCaption {
  std::wstring name;
  int group = 0;
  int spare = 0;
  friend bool operator==(const NoticeCaption&, const NoticeCaption&) = default;
};

// Nothing, a plain or packed integer, a text (a log line), a rectangle, or a caption.
// Payloads of other kinds join the variant with the Parts that send them.
using NoticePayload = std::variant<std::monostate, std::int64_t, std::wstring, NoticeRect, NoticeCaption>;

struct MainFrameNotice {
  int code = 0;
  NoticePayload payload;
};

// What the properties pane's notices (2011, 2012, 2017) carry, packed into
// their integer: the screen group (a signed byte), the screen, and a window
// identifier or a display index. Views and commands pack it; the frame unpacks it.
struct PaneTarget {
  int group = 0;
  int screen = 0;
  int item = 0;
  friend bool operator==(const PaneTarget&, const PaneTarget&) = default;
};

inline std::int64_t PackPaneTarget(int group, int screen, int item) {
  return static_cast<std::int64_t>((static_cast<std::uint32_t>(group & 0xFF) << 24) |
                                   (static_cast<std::uint32_t>(screen & 0xFF) << 16) |
                                   static_cast<std::uint32_t>(item & 0xFFFF));
}

inline PaneTarget UnpackPaneTarget(std::int64_t packed) {
  const auto bits = static_cast<std::uint32_t>(packed);
  return {static_cast<std::int8_t>(bits >> 24), static_cast<int>((bits >> 16) & 0xFF), static_cast<int>(bits & 0xFFFF)};
}
