// The in-place editor a grid cell opens over itself: a text control in the
// cell's rectangle with the cell's alignment and the grid's font. The key
// that opened it is applied at once (GTK entries ignore keys made up by the
// program): the text becomes the typed character, or loses its last one
// after a backspace. Tab, Enter, Escape and (unless opened by a click or F2)
// the arrow and page keys end the edit; so does losing the focus. It ends
// once, hands its text and last key to the grid, and goes.
#pragma once

#include <wx/textctrl.h>

#include "CGridInPlaceEditCore.h"
#include "CGridNotify.h"

class CDataGridCore;

class CGridInPlaceEdit : public wxTextCtrl, public CGridEditWindow {
 public:
  // `rect`: the cell, right and bottom its last pixels; `alignment`: GridFormat kLeft, kCenter or kRight.
  CGridInPlaceEdit(wxWindow* parent, CDataGridCore& grid, const GridRect& rect, std::uint32_t alignment, int id,
                   int row, int col, const std::wstring& text, unsigned character);

  void SendChar(unsigned character) override;
  void EndEdit() override;
  void Paste() override { wxTextCtrl::Paste(); }

  // The grid is going: the editor goes without telling it.
  void Abandon() { grid_ = nullptr; }
  const CGridInPlaceEditCore& Core() const { return core_; }

 private:
  void OnCharHook(wxKeyEvent& event);
  void OnText(wxCommandEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  CDataGridCore* grid_;
  CGridInPlaceEditCore core_;
};
