// The stacking order of the shapes of a list, kept in step with the
// controller, and the controller's MAC address and power switch, which the
// window manager offers on behalf of ControllerPower.
#include <algorithm>

#include "CWindowManager.h"
#include "ControllerPower.h"
#include "ShellServices.h"
#include "platform/TextCodec.h"

void CWindowManager::NormalizeZOrder(ShapeList& list) {
  // An exchange sort, not a stable one: shapes of equal index end in the
  // order the controller's own renumbering gives them.
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (list[i]->m_nZIndex > list[j]->m_nZIndex) std::swap(list[i], list[j]);
    }
    list[i]->m_nZIndex = static_cast<int>(i) + 1;
  }
}

int CWindowManager::SendStackingMove(int g, int s, int kind, int code) {
  // A failed call is not reported: the local order stays as it is.
  Vela_SetWinPos(g + 1, s, code, GetSelectedShapeId(g, s, kind), 0);
  return 0;
}

namespace {

// Index of the chosen shape, or -1.
int PositionOf(const ShapeList& list, int number) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (number < 0 ? list[i]->m_bSelected != 0 : list[i]->m_nWindowId == number) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int CWindowManager::MoveWindowUp(int g, int s, int kind, int number) {
  if (!RequireConnection()) return 0;
  ShapeList* list = ListFor(g, s, kind);
  if (list == nullptr) return 0;
  const int i = PositionOf(*list, number);
  int changed = 0;
  if (i >= 0 && i + 1 < static_cast<int>(list->size())) {
    std::swap((*list)[i], (*list)[i + 1]);
    ++(*list)[i + 1]->m_nZIndex;
    --(*list)[i]->m_nZIndex;
    changed = 1;
  }
  SendStackingMove(g, s, kind, WINDOW_MOVE_UP);
  return changed;
}

int CWindowManager::MoveWindowDown(int g, int s, int kind, int number) {
  if (!RequireConnection()) return 0;
  ShapeList* list = ListFor(g, s, kind);
  if (list == nullptr) return 0;
  const int i = PositionOf(*list, number);
  int changed = 0;
  if (i > 0) {
    std::swap((*list)[i], (*list)[i - 1]);
    --(*list)[i - 1]->m_nZIndex;
    ++(*list)[i]->m_nZIndex;
    changed = 1;
  }
  SendStackingMove(g, s, kind, WINDOW_MOVE_DOWN);
  return changed;
}

int CWindowManager::MoveWindowToBottom(int g, int s, int kind, int number) {
  if (!RequireConnection()) return 0;
  ShapeList* list = ListFor(g, s, kind);
  if (list == nullptr) return 0;
  int changed = 0;
  if (HStrokeWindow* shape = FindShape(*list, number)) {
    shape->m_nZIndex = 0;
    NormalizeZOrder(*list);
    changed = 1;
  }
  SendStackingMove(g, s, kind, WINDOW_MOVE_BOTTOM);
  return changed;
}

int CWindowManager::MoveWindowToTop(int g, int s, int kind, bool send) {
  if (!RequireConnection()) return 0;
  ShapeList* list = ListFor(g, s, kind);
  if (list == nullptr) return 0;
  int changed = 0;
  if (HStrokeWindow* shape = FindShape(*list, -1)) {
    shape->m_nZIndex = static_cast<int>(list->size()) + 1;
    NormalizeZOrder(*list);
    changed = 1;
  }
  if (send) SendStackingMove(g, s, kind, WINDOW_MOVE_TOP);
  return changed;
}

bool CWindowManager::SetMacAddress(const std::wstring& text) { return TheControllerPower().SetMacAddress(text); }

const std::array<int, 6>& CWindowManager::GetMacAddress() const { return TheControllerPower().Mac(); }

bool CWindowManager::LoadMacAddress() {
  char address[20] = {};
  // A failed query leaves the text empty, which does not parse: the MAC and "Mac" stay.
  Vela_GetMacAddress(address);
  address[sizeof address - 1] = '\0';
  return SetMacAddress(platform::AnsiToWide(address));
}

bool CWindowManager::PowerOn() { return TheControllerPower().PowerOn(); }

bool CWindowManager::PowerOff() { return TheControllerPower().PowerOff(); }

bool CWindowManager::SendPowerCommand(bool on) { return TheControllerPower().SendPowerCommand(on); }
