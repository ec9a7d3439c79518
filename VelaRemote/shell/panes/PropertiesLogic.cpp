/*
 * Turns a picked display cell, window or camera into property rows and carries edits of those rows
 * back to the wall. A builder clears the rows and adds groups; for a cell or a window it also
 * stores the address in member fields, and a lookup that fails leaves the page empty. Edits and
 * Undo find their object through those fields and the rows, so a builder must have run first. An
 * edit passes through OnPropertyChanged to the handler for its identifier's range, which clamps
 * the related rows together and sends all their values in one call.
 */
#include "PropertiesLogic.h"

#include <algorithm>
#include <functional>

#include "CCardManager.h"
#include "CIpCamManager.h"
#include "CWindowManager.h"
#include "HStrokeWindow.h"
#include "LibraryRecords.h"
#include "NameTables.h"
#include "ShapeGeometry.h"
#include "ShellServices.h"

namespace {

constexpr int kSetBrightness = 9;  // SCREEN_CTRL_CODE of the gains
constexpr long long kGainMax = 127;
constexpr int kUndoGain = 64;
constexpr long long kSpinMax = 2147483647;

// The name of a screen of a screen group: main, display back, left and right independent.
std::wstring ScreenName(int screen) {
  static constexpr unsigned kNames[] = {151, 153, 161, 162};
  return screen >= 0 && screen < 4 ? LoadResString(kNames[screen]) : std::wstring();
}

}  // namespace

// The order must match the Page enum, because SelectedPage returns the page's number as the index
// of its text here.
std::vector<std::wstring> PropertiesLogic::PageSelectorTexts() {
  return {LoadResString(330), LoadResString(331), LoadResString(332),           LoadResString(333),
          LoadResString(334), LoadResString(336), L"IpCam" + LoadResString(160)};
}

// Destroys the rows of the former page, so row pointers and references taken before this call must
// not be used after it.
void PropertiesLogic::StartPage(Page page) {
  rows_.clear();
  page_ = page;
}

// The returned reference stays good while further groups are added: the vector may move its
// pointers, but the rows themselves stay where they are on the heap.
PropertyRow& PropertiesLogic::AddTopGroup(unsigned nameId) {
  auto group = std::make_unique<PropertyRow>();
  group->kind = PropertyRow::Kind::Group;
  group->name = LoadResString(nameId);
  return *rows_.emplace_back(std::move(group));
}

// Groups count from 0 in the code and from 1 on the page, so g = 0 is shown as 1.
void PropertiesLogic::AddScreenBaseInfo(PropertyRow& group, int g, int screen) {
  group.AddNumber(LoadResString(367), g + 1, LoadResString(368));
  group.AddText(LoadResString(361), ScreenName(screen), LoadResString(369));
}

void PropertiesLogic::AddSlotLocation(PropertyRow& parent, const PortSlot& slot) {
  // As a value list the group shows its parts joined in its own cell: frame 0, card 2, sub 1, port
  // 3 reads "0, 2, 1, 3".
  PropertyRow& location = parent.AddGroup(LoadResString(357), true);
  const std::wstring prefix = LoadResString(352);
  const std::pair<unsigned, int> parts[] = {{216, slot.frame}, {350, slot.card}, {351, slot.sub}, {115, slot.port}};
  for (const auto& [nameId, value] : parts)
    location.AddNumber(LoadResString(nameId), value, prefix + LoadResString(nameId));
}

int PropertiesLogic::AddressCardType() const {
  const CCardManager& cards = TheCardManager();
  return port_ > 1 ? cards.GetCardType2(frame_, card_, sub_) : cards.GetCardType(frame_, card_, sub_);
}

// For port 2 of a card that is not a quad input card this asks GetCardType, where AddressCardType
// asks GetCardType2. Ports 0 and 1 get the same answer from both.
int PropertiesLogic::AdjustCardType() const {
  const CCardManager& cards = TheCardManager();
  return cards.IsQuadInputCard(frame_, card_, sub_) && port_ > 1 ? cards.GetCardType2(frame_, card_, sub_)
                                                                 : cards.GetCardType(frame_, card_, sub_);
}

long long PropertiesLogic::Number(int id) const {
  const PropertyRow* row = Row(id);
  return row ? row->number : 0;
}

// A page without the row yields 0 and nothing is written.
long long PropertiesLogic::Limit(int id, long long min, long long max) {
  PropertyRow* row = Row(id);
  if (!row) return 0;
  // std::clamp is undefined when its upper bound is below its lower one; the inner max turns such
  // a range into the single value min.
  row->number = std::clamp(row->number, min, std::max(min, max));
  return row->number;
}

// --- display cell ------------------------------------------------------------------------------

void PropertiesLogic::ShowScreenProperties(int g, int screen, int cell) {
  StartPage(kPageScreen);
  CWindowManager& wall = TheWindowManager();
  int frame = 0, card = 0, sub = 0, port = 0;
  if (!wall.GetOutputCell(g, screen, cell, frame, card, sub, port)) return;
  frame_ = frame, card_ = card, sub_ = sub, port_ = port;
  group_ = g, screen_ = screen, cell_ = cell;

  PropertyRow& base = AddTopGroup(366);
  AddScreenBaseInfo(base, g, screen);
  base.AddNumber(LoadResString(337), cell + 1, LoadResString(373));
  int col = 0, row = 0;
  if (wall.CellIndexToRowCol(g, screen, cell, col, row)) {
    PropertyRow& location = base.AddGroup(LoadResString(357), true);
    location.AddNumber(LoadResString(377), row, LoadResString(379));
    location.AddNumber(LoadResString(378), col, LoadResString(380));
  }
  const int mode = wall.GetScreenVideoMode(g, screen);
  base.AddText(LoadResString(374), mode == kVideoModeCustom ? LoadResString(500) : std::wstring(VideoModeName(mode)),
               LoadResString(370));
  if (mode == kVideoModeCustom) {
    base.AddNumber(LoadResString(375), wall.GetCustomColWidth(g, col), LoadResString(371));
    base.AddNumber(LoadResString(376), wall.GetCustomRowHeight(g, row), LoadResString(372));
  }
  // A std::function, because the lambda has to call itself by name to reach nested rows such as
  // the location's row and column.
  std::function<void(PropertyRow&)> markReadOnly = [&](PropertyRow& parent) {
    for (auto& child : parent.children) {
      child->id = kScreenReadOnly;
      markReadOnly(*child);
    }
  };
  // Must run before the gains are added, since it overwrites the identifier of each row below
  // base. The shared identifier lies outside the ranges OnPropertyChanged handles, so these rows
  // never trigger a command.
  markReadOnly(base);
  // Without a connection the page ends here and has no gain rows, which is why OnUndo looks for
  // the red one first.
  if (!RequireConnection()) return;

  // A failed query leaves the gains at 0 rather than at whatever memory held.
  int rgb[3] = {0, 0, 0};
  // The controller's group numbers start at 1, while screen and cell are passed as they are. The
  // gains come back as red, blue, green, so the green row below reads rgb[2] and the blue one
  // rgb[1].
  Vela_GetScrBrightness(g + 1, screen, cell, rgb);
  PropertyRow& adjust = AddTopGroup(381);
  adjust.AddSpin(LoadResString(385), rgb[0], LoadResString(382), kRedGain, 0, kGainMax);
  adjust.AddSpin(LoadResString(386), rgb[2], LoadResString(383), kGreenGain, 0, kGainMax);
  adjust.AddSpin(LoadResString(387), rgb[1], LoadResString(384), kBlueGain, 0, kGainMax);
}

// Clamps before asking for the connection, so the rows are corrected even when nothing can be
// sent: an entry of 200 becomes 127. All three gains go out together, whichever one was edited.
void PropertiesLogic::OnGainChanged() {
  const long long red = Limit(kRedGain, 0, kGainMax);
  const long long blue = Limit(kBlueGain, 0, kGainMax);
  const long long green = Limit(kGreenGain, 0, kGainMax);
  if (!RequireConnection()) return;
  S_SCREEN_CTRL_PARA control{kSetBrightness,         screen_, cell_, static_cast<int>(red), static_cast<int>(blue),
                             static_cast<int>(green)};
  Vela_ScreenCtrl(group_ + 1, control);
}

// --- window ---------------------------------------------------------------------------------------

void PropertiesLogic::ShowWindowProperties(int g, int screen, int windowId) {
  StartPage(kPageWindow);
  int foundGroup = -1, foundScreen = -1;
  HStrokeWindow* window = TheWindowManager().FindWindowById(windowId, foundGroup, foundScreen);
  // The window has to be on the very group and screen that were picked; otherwise the page stays
  // empty and the stored address is unchanged.
  if (!window || foundGroup != g || foundScreen != screen) return;
  group_ = g, screen_ = screen, windowId_ = windowId;

  PropertyRow& base = AddTopGroup(366);
  AddScreenBaseInfo(base, g, screen);
  base.AddNumber(LoadResString(337), windowId, LoadResString(388));

  const ShapeRect& real = window->m_rcReal;
  PropertyRow& place = AddTopGroup(389);
  PropertyRow& location = place.AddGroup(LoadResString(357), true);
  location.AddSpin(L"x" + LoadResString(390), real.left, LoadResString(391), kWindowX, 0, kSpinMax);
  location.AddSpin(L"y" + LoadResString(390), real.top, LoadResString(392), kWindowY, 0, kSpinMax);
  PropertyRow& size = place.AddGroup(LoadResString(393), true);
  // Widened before the subtraction, so that edges far apart cannot overflow an int.
  size.AddSpin(LoadResString(394), static_cast<long long>(real.right) - real.left, LoadResString(396), kWindowWidth, 0,
               kSpinMax);
  size.AddSpin(LoadResString(395), static_cast<long long>(real.bottom) - real.top, LoadResString(397), kWindowHeight, 0,
               kSpinMax);

  PropertyRow& source = AddTopGroup(398);
  const SOURCE_ID id = static_cast<SOURCE_ID>(window->m_nSourceId);
  source.AddNumber(LoadResString(399), window->m_nSourceId, LoadResString(400));
  source.AddText(LoadResString(401), window->m_strName, LoadResString(402));
  // The fields unpacked below are a card slot only for an input source; for others the page ends
  // with the identifier and name.
  if (!IsInputSource(id)) return;
  const PortSlot slot = UnpackPortSlot(id);
  const CCardManager& cards = TheCardManager();
  const int type = slot.port > 1 ? cards.GetCardType2(slot.frame, slot.card, slot.sub)
                                 : cards.GetCardType(slot.frame, slot.card, slot.sub);
  source.AddText(LoadResString(403), std::wstring(GetCardTypeName(type)), LoadResString(404));
  AddSlotLocation(source, slot);
}

void PropertiesLogic::OnWindowChanged() {
  if (!ControllerTakesCommands()) return;
  // The edges must stay inside the wall model's coordinates: x + width and
  // y + height are kept from passing its limit (and from overflowing).
  const long long x = Limit(kWindowX, 0, kCoordinateLimit);
  const long long y = Limit(kWindowY, 0, kCoordinateLimit);
  // The bound depends on the x just clamped, so x must come first. With x 100 below the limit, a
  // width of 300 becomes 100; with x at the limit, only 0 is left.
  const long long width = Limit(kWindowWidth, 0, kCoordinateLimit - x);
  const long long height = Limit(kWindowHeight, 0, kCoordinateLimit - y);
  int g = -1, s = -1;
  HStrokeWindow* window = TheWindowManager().FindWindowById(windowId_, g, s);
  // The window may have gone or changed screens since the page was built, so it is looked up again
  // rather than kept as a pointer.
  if (!window || g != group_ || s != screen_) return;
  window->m_rcReal = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                      static_cast<int>(y + height)};
  // Snapping works on a copy whose result then goes to the model, the rows and the controller, so
  // all three are given the same rectangle.
  ShapeRect snapped = window->m_rcReal;
  TheWindowManager().SnapWindowRect(group_, screen_, 0, snapped.left, snapped.top, snapped.right, snapped.bottom,
                                    snapped, windowId_, true, true);
  window->m_rcReal = snapped;
  // These lookups need no null test: the builder adds the four rows together, and
  // OnPropertyChanged has already found one of them.
  Row(kWindowX)->number = snapped.left;
  Row(kWindowY)->number = snapped.top;
  Row(kWindowWidth)->number = snapped.Width();
  Row(kWindowHeight)->number = snapped.Height();
  S_WINDOW_RECT applied{};
  Vela_MoveVelaWindow(group_ + 1, screen_, windowId_, {snapped.left, snapped.top, snapped.right, snapped.bottom},
                      &applied, 1, 1, 0);
}

// --- IP camera ------------------------------------------------------------------------------------

void PropertiesLogic::ShowIpCamProperties(SOURCE_ID id) {
  // Tested before StartPage, so another kind of source leaves the present page standing, while an
  // unknown camera clears it.
  if (!IsCameraSource(id)) return;
  StartPage(kPageIpCam);
  IP_CAM_PARA camera{};
  if (!TheIpCamManager().FindCamera(static_cast<int>(id), camera)) return;
  PropertyRow& base = AddTopGroup(366);
  base.AddText(LoadResString(405), FieldText(camera.Name), LoadResString(406));
  base.AddText(LoadResString(165), FieldText(camera.Group), LoadResString(407));
  base.AddNumber(L"Id", camera.Id, LoadResString(408));
  PropertyRow& main = AddTopGroup(409);
  main.AddText(L"URL", FieldText(camera.Url), LoadResString(411));
  main.AddNumber(LoadResString(412), camera.Width, LoadResString(414));
  main.AddNumber(LoadResString(413), camera.Height, LoadResString(415));
  PropertyRow& child = AddTopGroup(410);
  child.AddText(L"URL", FieldText(camera.AuxUrl), LoadResString(416));
  child.AddNumber(LoadResString(412), camera.AuxWidth, LoadResString(417));
  child.AddNumber(LoadResString(413), camera.AuxHeight, LoadResString(418));
}

// --- changes and Undo -------------------------------------------------------------------------------

bool PropertiesLogic::OnPropertyChanged(int id) {
  // An identifier that has no row on the present page is refused, so an edit cannot reach a
  // handler whose page is not shown.
  if (!Row(id)) return false;
  // The range tests rely on the numeric order of the Id enum. Blue, 2001, lies between red and
  // green and is therefore covered by the gain test.
  if (id >= kWindowX && id <= kWindowHeight) {
    OnWindowChanged();
    return true;
  }
  if (id >= kRedGain && id <= kGreenGain) {
    OnGainChanged();
    return true;
  }
  if (id >= kManualFormat && id <= kCustomHeight) return OnVideoSourceChanged(id);
  return false;
}

void PropertiesLogic::OnUndo() {
  // The frame stays -1 until a page with a card address has been shown, and the card type cannot
  // be asked for before that.
  if (frame_ < 0) return;
  const int type = AddressCardType();
  if (type == 7 || type == 21) return;
  if (page_ == kPageVideoSource) {
    UndoVideoSource();
  } else if (page_ == kPageScreen && Row(kRedGain)) {
    // The three gain rows are added together, so finding the red one vouches for the others. They
    // take the value 64 even if the connection test then stops the sending.
    for (int id : {kRedGain, kGreenGain, kBlueGain}) Row(id)->number = kUndoGain;
    if (!RequireConnection()) return;
    Vela_ScreenCtrl(group_ + 1, {kSetBrightness, screen_, cell_, kUndoGain, kUndoGain, kUndoGain});
  }
}
