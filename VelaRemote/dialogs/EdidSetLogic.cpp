/*
 * Holds one input size per card type in a table shared by the whole program. Each access first
 * turns the type into a valid index. Save clamps, checks the connection, sends, and writes the
 * table last, so StoredSize answers only sizes the controller took or the initial largest ones.
 */
#include "EdidSetLogic.h"

#include <algorithm>
#include <array>

#include "DialogFields.h"
#include "ShellServices.h"
#include "VelaDll.h"

namespace {

constexpr unsigned kEdidRefusedText = 586;
constexpr std::array<EdidSize, EdidSetLogic::kCardTypes> kLargest = {EdidSize{3840, 2160}, EdidSize{1920, 1080}};
constexpr EdidSize kSmallest{128, 128};

std::array<EdidSize, EdidSetLogic::kCardTypes>& Stored() {
  static std::array<EdidSize, EdidSetLogic::kCardTypes> sizes = kLargest;
  return sizes;
}

// Keeps the array accesses in bounds: type -1 reads as 0, type 5 as 1.
int TypeIndex(int type) { return std::clamp(type, 0, EdidSetLogic::kCardTypes - 1); }

}  // namespace

std::wstring EdidSetLogic::CardTypeName(int type) { return TypeIndex(type) == 0 ? L"4K" : L"2K"; }

EdidSize EdidSetLogic::StoredSize(int type) { return Stored()[TypeIndex(type)]; }

EdidSize EdidSetLogic::MaxSize(int type) { return kLargest[TypeIndex(type)]; }

EdidSize EdidSetLogic::MinSize(int) { return kSmallest; }

EdidSize EdidSetLogic::Save(int type, EdidSize typed) {
  const int index = TypeIndex(type);
  // Width and height are clamped separately: 4000 x 100 for type 1 becomes 1920 x 128.
  const EdidSize size{std::clamp(typed.width, kSmallest.width, kLargest[index].width),
                      std::clamp(typed.height, kSmallest.height, kLargest[index].height)};
  // Without a connection the clamped size is returned but not kept.
  if (!RequireConnection()) return size;
  if (!Vela_SetViCustomWH(index, size.width, size.height)) {
    Shell().ShowMessageBox(RefusalText(kEdidRefusedText), MessageIcon::Error);
    return size;
  }
  Stored()[index] = size;
  return size;
}
