// What the in-place editor of a grid cell does, apart from its text control:
// the text and selection it opens with, shaped by the key that opened it;
// which keys end the edit, and with what; the text it hands back; and how far
// it grows while the user types. One editor ends once.
#pragma once

#include <string>

#include "CGridTypes.h"

class CGridInPlaceEditCore {
 public:
  // `firstCharacter`: kKeyLButton for a click or F2, kKeyReturn, a typed
  // character, or a key marked with kEditAfterKey (see CGridTypes.h).
  CGridInPlaceEditCore(int row, int col, std::wstring initialText, unsigned firstCharacter);

  int GetRow() const { return row_; }
  int GetCol() const { return col_; }
  const std::wstring& GetInitialText() const { return initialText_; }

  // The text the editor opens with, and its selection [from, to) in
  // characters (from == to is a caret).
  const std::wstring& GetOpeningText() const { return openingText_; }
  long GetSelectionFrom() const { return selectionFrom_; }
  long GetSelectionTo() const { return selectionTo_; }
  // Arrow and page keys end the edit, unless it was opened by a click or F2
  // (then they move the caret, and only with Ctrl do they end it).
  bool ExitsOnArrows() const { return exitOnArrows_; }

  enum class Action { kPass, kEnd };
  // A key going down in the editor: kEnd for a page or arrow key that ends the edit.
  Action OnKeyDown(int key, unsigned modifiers);
  // A typed character: Tab and Enter end the edit, Escape ends it and gives
  // back the text it started with.
  Action OnChar(unsigned character, unsigned modifiers);
  // The key that ended the edit (0 for none, 27 after Escape) and the
  // modifiers held with it.
  int GetLastKey() const { return lastKey_; }
  unsigned GetLastModifiers() const { return lastModifiers_; }
  // What the grid gets: the text shown, or the initial one after Escape.
  std::wstring ResultText(const std::wstring& shown) const { return cancelled_ ? initialText_ : shown; }

  // True the first time only: an editor ends once, however many ways its end comes.
  bool BeginEnd();

  // The right edge of an editor from `left` to `right` whose text needs
  // `width` pixels: moved out to fit, never in, and never past `limit`.
  static int GrownRight(int left, int right, int width, int limit);

 private:
  int row_;
  int col_;
  std::wstring initialText_;
  std::wstring openingText_;
  long selectionFrom_ = 0;
  long selectionTo_ = 0;
  bool exitOnArrows_ = true;
  int lastKey_ = 0;
  unsigned lastModifiers_ = kModNone;
  bool cancelled_ = false;
  bool ended_ = false;
};
