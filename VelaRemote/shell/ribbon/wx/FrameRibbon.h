// The main frame's ribbon made from the ribbon description: a wxRibbonBar
// with one page per category, panels of buttons, check buttons and menu
// buttons, number edits, font and size choices, colour buttons and the speed
// gallery. Every element raises its command as a wxEVT_MENU of its identifier
// to the frame; the frame hands back which categories to show and each
// command's state, and the look that paints the bar. Beside the tabs, the
// tab row's menus are buttons of their own and its button is the bar's "?".
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

#include "RibbonLayout.h"
#include "RibbonPictures.h"
#include "RibbonRules.h"

class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonGallery;
class wxRibbonPage;
class wxWindow;
class wxMenu;
class wxBitmap;
class wxCommandEvent;
class wxSizer;

class FrameRibbon {
 public:
  FrameRibbon(wxWindow* frame, const RibbonLayout& layout, resources::Language language);
  FrameRibbon(const FrameRibbon&) = delete;
  FrameRibbon& operator=(const FrameRibbon&) = delete;

  wxRibbonBar* Bar() const { return bar_; }

  // Shows the categories, makes the active one current, lays the bar out again.
  void ApplyCategories(const RibbonCategories& categories);
  bool IsCategoryShown(RibbonCategory category) const;
  RibbonCategory ActiveCategory() const;
  std::wstring CategoryLabel(RibbonCategory category) const;

  // Every command of the ribbon's elements, menu items included.
  const std::vector<int>& Commands() const { return commands_; }
  void ApplyState(int id, const CommandState& state);
  // Whether the element of the command is enabled and checked as shown now.
  CommandState ShownState(int id) const;

  // The number edit, font choice, size choice or colour button of a command; null for others.
  wxWindow* Control(int id) const;
  int SpinValue(int id) const;
  wxString ControlText(int id) const;
  void SetControlText(int id, const wxString& text);
  wxColour ControlColour(int id) const;
  void SetControlColour(int id, const wxColour& colour);
  int GallerySelection(int id) const;
  void SetGallerySelection(int id, int index);

  // Where on the screen the element of a command lies (the button's part of a
  // button bar, or the control); empty when it is not on the page shown.
  wxRect ScreenRectOf(int id) const;

  void ApplyLook(const LookStyle& style);

 private:
  void AddPanel(wxRibbonPage* page, const RibbonPanelLayout& panel, int categoryIndex);
  void AddControl(wxWindow* parent, wxSizer* column, const RibbonElement& element);
  // The picture of a button of the page being made, `size` pixels square.
  wxBitmap Picture(int id, const wxColour& colour, int size) const;
  void CollectCommands(const std::vector<RibbonElement>& elements);
  wxMenu* MakeMenu(const RibbonElement& element) const;
  // The tab row's menus right of the tabs, at the bar's width now.
  void PlaceTabRow();
  void Raise(int id);
  void OnButton(wxCommandEvent& event);
  void OnDropdown(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);

  wxWindow* frame_;
  const RibbonLayout& layout_;
  resources::Language language_;
  std::vector<std::filesystem::path> themes_;  // where the pictures' icon theme lies
  wxRibbonBar* bar_ = nullptr;
  std::vector<wxRibbonPage*> pages_;  // by category - 1
  std::map<int, wxRibbonButtonBar*> buttons_;
  std::map<int, const RibbonElement*> menus_;
  std::map<int, wxWindow*> controls_;
  std::vector<wxWindow*> labels_;
  std::map<int, wxRibbonGallery*> galleries_;
  std::map<int, RibbonPicture> pictures_;  // of the page being made
  std::map<int, CommandState> states_;
  std::vector<int> commands_;
  // Button commands under way: a menu open, the dialog it or a button opened.
  int runningCommands_ = 0;
  // The tab row: a button per menu, and the command of the bar's "?".
  std::vector<wxWindow*> tabRowMenus_;
  int roomRightOfTabs_ = 0;  // the bar's own room right of its tabs (the help button's)
  int helpCommand_ = -1;
};
