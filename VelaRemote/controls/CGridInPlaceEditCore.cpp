/*
 * Turns the key that opened a cell editor into its opening text and selection, then tells keys
 * that end the edit from those it passes. OnKeyDown and OnChar only record how the edit ended;
 * BeginEnd separately claims the one end.
 */
#include "CGridInPlaceEditCore.h"

#include <algorithm>
#include <utility>

namespace {

// Home and End (36 and 35) lie inside the range 33 to 40, so they are taken out by name.
bool IsPageOrArrow(int key) { return key >= kKeyPageUp && key <= kKeyDown && key != kKeyEnd && key != kKeyHome; }

}  // namespace

// openingText_ copies the member because the parameter is already moved from, so initialText_ must
// stay declared before it.
CGridInPlaceEditCore::CGridInPlaceEditCore(int row, int col, std::wstring initialText, unsigned firstCharacter)
    : row_(row), col_(col), initialText_(std::move(initialText)), openingText_(initialText_) {
  exitOnArrows_ = firstCharacter != kKeyLButton;
  const long length = static_cast<long>(openingText_.size());
  // The mark is tested before any key value, so a marked 40 selects the text while a plain 40
  // types "(".
  const unsigned key = firstCharacter & ~kEditAfterKey;
  if (firstCharacter & kEditAfterKey) {
    // Moving on from the previous cell: the text is there to be replaced or kept.
    selectionFrom_ = 0;
    selectionTo_ = length;
  } else if (key == kKeyLButton || key == kKeyReturn) {
    selectionFrom_ = selectionTo_ = length;
  } else if (key == kKeyBack) {
    // The backspace that opened the editor takes the last character.
    if (!openingText_.empty()) openingText_.pop_back();
    selectionFrom_ = selectionTo_ = static_cast<long>(openingText_.size());
  } else if (key == kKeyTab) {
    selectionFrom_ = 0;
    selectionTo_ = length;
  } else {
    // A typed character replaces the text.
    openingText_.assign(1, static_cast<wchar_t>(key));
    selectionFrom_ = selectionTo_ = 1;
  }
}

CGridInPlaceEditCore::Action CGridInPlaceEditCore::OnKeyDown(int key, unsigned modifiers) {
  if (!IsPageOrArrow(key) || !(exitOnArrows_ || (modifiers & kModCtrl))) return Action::kPass;
  lastKey_ = key;
  lastModifiers_ = modifiers;
  return Action::kEnd;
}

CGridInPlaceEditCore::Action CGridInPlaceEditCore::OnChar(unsigned character, unsigned modifiers) {
  if (character != kKeyTab && character != kKeyReturn && character != kKeyEscape) return Action::kPass;
  lastKey_ = static_cast<int>(character);
  lastModifiers_ = modifiers;
  cancelled_ = character == kKeyEscape;
  return Action::kEnd;
}

bool CGridInPlaceEditCore::BeginEnd() { return !std::exchange(ended_, true); }

// With left 10, right 50, width 60 and limit 65, the result is 65; a limit of 40 leaves 50.
int CGridInPlaceEditCore::GrownRight(int left, int right, int width, int limit) {
  if (width <= right - left) return right;
  return std::max(right, std::min(left + width, limit));
}
