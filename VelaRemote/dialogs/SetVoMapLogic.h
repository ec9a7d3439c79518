// What the output-map dialog does without its window. It edits copies of the
// output maps of a screen group's four screens: an output dragged onto a
// display takes that display (and leaves any other display it fed, so it
// feeds one display of the group at most), a display double-clicked loses
// its output. The caller takes the maps after OK; Cancel leaves every map as
// it was, in the dialog's caller and in the window manager alike.
//
// A drag is refused when the other port of the output's sub-card feeds a
// screen of another video mode than the shown one, or when the output feeds
// a screen of another screen group.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "OutputMaps.h"
#include "ScrGroupSettingLogic.h"

class SetVoMapLogic {
 public:
  // Tree rows of frames and cards carry these (group nodes); port rows their output codes.
  static constexpr std::uint32_t kFrameRow = 0x4000003;
  static constexpr std::uint32_t kCardRow = 0x4000000;

  // Each screen kind with columns and rows above 0 gets a map of that size,
  // holding what the given map has of it; the others get none. Without a
  // connection the user is told so, and the dialog still opens.
  explicit SetVoMapLogic(const VoMapRequest& request);

  // The screens offered, with their names, in kind order.
  std::vector<std::pair<int, std::wstring>> Displays() const;
  int ShownKind() const { return shown_; }
  // Shows another screen kind; false when it has no map.
  bool ShowKind(int kind);

  // The shown screen's displays.
  int Cols() const;
  int Rows() const;
  // A display's output (rows and columns from 0), -1 for none or outside.
  int CodeAt(int row, int col) const;
  // What a display shows: "Card number:<card>\nPort:<n>", empty without output.
  std::wstring CellText(int row, int col) const;
  // The port number an output shows in the tree and on a display ("Port<n>" in the tree).
  static int PortNumber(int code);
  static std::wstring PortName(int code);

  // Where an output feeds a display now, as the tree's second column shows
  // it: "Group<n> <screen>", empty when nowhere.
  std::wstring PlaceOf(int code) const;
  // Every text PlaceOf can answer in this dialog, one per display offered:
  // the tree's column is made wide enough for the longest.
  std::vector<std::wstring> PlaceNames() const;

  // A left press on a tree row with this value: true when a drag of that
  // output may start (messages tell the user why not).
  bool BeginDrag(std::uint32_t rowValue);
  bool IsDragging() const { return dragging_; }
  int DraggedCode() const { return dragged_; }
  // The button went up over the shown screen's display at (row, col) from 0;
  // no display (-1) only ends the drag. True when a map changed.
  bool Drop(int row, int col);
  void CancelDrag() { dragging_ = false; }
  // A double-click on a display: it loses its output. True when it had one.
  bool Clear(int row, int col);

  const OutputMaps& Maps() const { return maps_; }

 private:
  // "Group<n> <screen>" for a display kind.
  std::wstring PlaceName(int kind) const;

  int CellIndex(int row, int col) const;
  // True when the pair of `code` feeds a screen whose video mode differs from the shown one's.
  bool PairInOtherMode(int code) const;

  int group_;
  OutputMaps maps_;
  std::array<int, kScreenKinds> modes_;
  int shown_ = 0;
  bool dragging_ = false;
  int dragged_ = -1;
};
