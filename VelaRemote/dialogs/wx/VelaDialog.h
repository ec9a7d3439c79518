// The common ground of VelaRemote's dialog windows. A dialog is made with
// its resource number as window id, builds its controls (DialogLayout.h)
// under the system's control ids (OK and Cancel are wx's wxID_OK and
// wxID_CANCEL), and fills them once, when it is first shown, from its logic
// class: that is where the caller's settings made after construction take
// effect, as a dialog's start-up does. Closing it by its close box or Esc
// never counts as OK: without a Cancel button it ends with wxID_CANCEL.
// Finish ends it from a handler, modal or not, so tests can show a dialog
// without a modal loop, drive it and read its end code.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class wxColour;

class VelaDialog : public wxDialog {
 public:
  // `style` adds to the dialog frame (wxRESIZE_BORDER for a resizable one).
  VelaDialog(wxWindow* parent, int resourceId, const wxString& title, long style = 0);

  // Shows the dialog modally and answers its end code.
  int DoModal() { return ShowModal(); }

  // Fills the controls before the first showing.
  bool Show(bool show = true) override;

  // Ends the dialog with `code`: the modal loop ends, or a dialog shown
  // without one is hidden and keeps the code.
  void Finish(int code);

 protected:
  // The dialog's start-up, once, before it is first shown.
  virtual void InitControls() = 0;

 private:
  void OnCharHook(wxKeyEvent& event);

  bool initialised_ = false;
};

// The control of the dialog with that id, when it is of that type; null otherwise.
template <class Control>
Control* FindControl(wxWindow* dialog, int id) {
  return dynamic_cast<Control*>(dialog->FindWindow(id));
}

// A typed text as the logic classes take it.
std::wstring ControlText(const wxWindow* control);

// Colours as the system stores them: COLORREF values 0x00BBGGRR.
wxColour ColourFromColorRef(std::uint32_t colorRef);
std::uint32_t ColorRefFromColour(const wxColour& colour);
