#include "CGridInPlaceEdit.h"

#include <wx/dcclient.h>

#include "CDataGridCore.h"
#include "CGridCanvasWx.h"
#include "CGridKeysWx.h"

namespace {

long AlignmentStyle(std::uint32_t alignment) {
  if (alignment & GridFormat::kRight) return wxTE_RIGHT;
  if (alignment & GridFormat::kCenter) return wxTE_CENTRE;
  return wxTE_LEFT;
}

}  // namespace

CGridInPlaceEdit::CGridInPlaceEdit(wxWindow* parent, CDataGridCore& grid, const GridRect& rect, std::uint32_t alignment,
                                   int id, int row, int col, const std::wstring& text, unsigned character)
    : grid_(&grid), core_(row, col, text, character) {
  Create(parent, id, core_.GetOpeningText(), wxPoint(rect.left, rect.top),
         wxSize(rect.right - rect.left + 1, rect.bottom - rect.top + 1),
         AlignmentStyle(alignment) | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxBORDER_SIMPLE);
  SetFont(GridFontToWx(grid.GetGridFont()));
  Bind(wxEVT_CHAR_HOOK, &CGridInPlaceEdit::OnCharHook, this);
  Bind(wxEVT_TEXT, &CGridInPlaceEdit::OnText, this);
  Bind(wxEVT_KILL_FOCUS, &CGridInPlaceEdit::OnKillFocus, this);
  // GTK selects an entry's whole text when it takes the focus: the opening
  // caret or selection is set after that.
  SetFocus();
  SetSelection(core_.GetSelectionFrom(), core_.GetSelectionTo());
}

void CGridInPlaceEdit::SendChar(unsigned character) {
  if (core_.OnChar(character, kModNone) == CGridInPlaceEditCore::Action::kEnd)
    EndEdit();
  else
    WriteText(wxString(static_cast<wxChar>(character)));
}

// Keys reach the editor here first, before a dialog around the grid takes
// Escape or Enter for itself.
void CGridInPlaceEdit::OnCharHook(wxKeyEvent& event) {
  const unsigned modifiers = ModifiersOf(event);
  CGridInPlaceEditCore::Action action = CGridInPlaceEditCore::Action::kPass;
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: action = core_.OnChar(kKeyReturn, modifiers); break;
    case WXK_ESCAPE: action = core_.OnChar(kKeyEscape, modifiers); break;
    default: {
      // Tab ends the edit as a character does; the page and arrow keys as keys.
      const int key = GridKeyOf(event.GetKeyCode());
      action = key == kKeyTab ? core_.OnChar(kKeyTab, modifiers) : core_.OnKeyDown(key, modifiers);
      break;
    }
  }
  if (action == CGridInPlaceEditCore::Action::kEnd)
    EndEdit();
  else
    event.Skip();
}

// The editor widens with its text, up to the grid's right edge.
void CGridInPlaceEdit::OnText(wxCommandEvent& event) {
  event.Skip();
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int needed = dc.GetTextExtent(GetValue() + "  ").x;
  const wxRect rect = GetRect();
  const int right =
      CGridInPlaceEditCore::GrownRight(rect.x, rect.GetRight() + 1, needed, GetParent()->GetClientSize().x);
  if (right != rect.GetRight() + 1) SetSize(right - rect.x, rect.height);
}

void CGridInPlaceEdit::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  EndEdit();
}

void CGridInPlaceEdit::EndEdit() {
  // Abandoned, it is going with its grid.
  if (!core_.BeginEnd() || !grid_) return;
  const std::wstring text = core_.ResultText(GetValue().ToStdWstring());
  const bool hadFocus = HasFocus();
  // The grid takes the text and, after Tab or an arrow, opens the next editor.
  grid_->OnEditorEnded(core_.GetRow(), core_.GetCol(), text, core_.GetLastKey(), core_.GetLastModifiers());
  if (hadFocus && HasFocus()) GetParent()->SetFocus();
  Hide();
  // Not deleted here, as the end may come from one of its own events: the
  // grid deletes it next, or takes it along if it goes first.
  GetParent()->CallAfter([this] { Destroy(); });
}
