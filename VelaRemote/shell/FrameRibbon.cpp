/*
 * Builds the ribbon bar from a layout description and serves as the frame's one way to its
 * buttons, galleries and controls. The constructor makes a page for each category and files what
 * it creates in maps keyed by command identifier, which the later lookups use. A click or a change
 * in a control is turned into a menu event for the frame, so the frame handles ribbon and menus
 * alike. In the other direction the frame pushes states, shown categories and colours in, and
 * states_ remembers what was last applied.
 */
#include "FrameRibbon.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/gallery.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace {

// Used both as the side of a button's picture and as the height from which a picture gets the
// larger font.
constexpr int kLargeIcon = 32;

// The colour of a category's pictures.
wxColour CategoryColour(int categoryIndex) {
  static const wxColour colours[] = {{46, 117, 182}, {84, 130, 53}, {191, 97, 21}, {112, 48, 160}, {89, 89, 89}};
  // A sixth category and those after it share the last colour: index 5 is brought down to 4.
  return colours[std::clamp(categoryIndex, 0, 4)];
}

// The letters a picture shows: the first of each of the label's first two
// words, and the number a one-word label ends with ("Group1" gives "G1").
wxString Initials(const std::wstring& label) {
  wxString initials;
  bool wordStart = true;
  int words = 0;
  for (wchar_t c : label) {
    // An opening bracket starts a word just as a space does. "Stop OSD" gives "SO".
    if (c == L' ' || c == L'(') {
      wordStart = true;
    } else if (wordStart && initials.length() < 2) {
      initials += wxUniChar(c);
      wordStart = false;
      ++words;
    }
  }
  // The count stops at two with the initials, so 1 means that the label is a single word. "Group1"
  // has given "G" so far and gets its "1" here.
  if (words == 1 && !label.empty() && iswdigit(label.back())) initials += wxUniChar(label.back());
  return initials.Upper();
}

// A picture for an element: a rounded square of the category's colour with
// the label's initials, or `text` when given.
wxBitmap MakePicture(int width, int height, const wxColour& colour, const wxString& text) {
  wxImage image(width, height);
  image.InitAlpha();
  // Starts fully transparent, so that what lies outside the rounded corners lets the ribbon show
  // through.
  std::fill_n(image.GetAlpha(), width * height, 0);
  {
    // The block matters: the context writes its drawing back into the image only when it is
    // destroyed, and the bitmap below is made from the image.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    gc->SetBrush(wxBrush(colour));
    gc->SetPen(wxPen(colour.ChangeLightness(70)));
    // Inset by one pixel on each side to leave room for the outline.
    gc->DrawRoundedRectangle(1, 1, width - 2, height - 2, 5);
    gc->SetFont(wxFontInfo(height >= kLargeIcon ? 11 : 8).Bold(), *wxWHITE);
    double textWidth = 0, textHeight = 0;
    gc->GetTextExtent(text, &textWidth, &textHeight);
    gc->DrawText(text, (width - textWidth) / 2, (height - textHeight) / 2);
  }
  return wxBitmap(image);
}

// These kinds share a wxRibbonButtonBar; AddPanel gives the others a gallery or a control of their
// own.
bool IsButtonLike(RibbonElementKind kind) {
  return kind == RibbonElementKind::kButton || kind == RibbonElementKind::kCheck || kind == RibbonElementKind::kMenu;
}

}  // namespace

// menus_ keeps pointers to elements of the layout passed in, so that layout must outlive the
// ribbon and must not be changed while it is in use.
FrameRibbon::FrameRibbon(wxWindow* frame, const RibbonLayout& layout, resources::Language language)
    : frame_(frame), layout_(layout), language_(language) {
  bar_ = new wxRibbonBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_HELP_BUTTON |
                             wxRIBBON_BAR_ALWAYS_SHOW_TABS);
  // Pages are added in layout order, so a page's place in pages_ and in the bar is its category's
  // value less one. The category methods below rely on that.
  for (std::size_t c = 0; c < layout.categories.size(); ++c) {
    const RibbonCategoryLayout& category = layout.categories[c];
    auto* page = new wxRibbonPage(bar_, wxID_ANY, wxString(category.label.In(language)));
    pages_.push_back(page);
    for (const RibbonPanelLayout& panel : category.panels) AddPanel(page, panel, static_cast<int>(c));
  }
  CollectCommands(layout.tabRow);
  for (const RibbonCategoryLayout& category : layout.categories) {
    for (const RibbonPanelLayout& panel : category.panels) CollectCommands(panel.elements);
  }
  // Button bar events travel up from the panels, so binding at the bar covers the buttons of all
  // pages.
  bar_->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &FrameRibbon::OnButton, this);
  bar_->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &FrameRibbon::OnDropdown, this);
  bar_->Bind(wxEVT_RIBBONBAR_HELP_CLICK, &FrameRibbon::OnHelp, this);
  // Comes after the pages are filled, because the bar works out its layout here.
  bar_->Realize();
}

void FrameRibbon::AddPanel(wxRibbonPage* page, const RibbonPanelLayout& layout, int categoryIndex) {
  auto* panel = new wxRibbonPanel(page, wxID_ANY, wxString(layout.label.In(language_)), wxNullBitmap, wxDefaultPosition,
                                  wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
  const wxColour colour = CategoryColour(categoryIndex);
  // A panel of nothing but buttons gets no sizer: the button bar is then its only child and the
  // ribbon panel sizes it itself. A mixed panel sets its parts side by side in a row.
  const bool onlyButtons = std::all_of(layout.elements.begin(), layout.elements.end(),
                                       [](const RibbonElement& e) { return IsButtonLike(e.kind); });
  auto* row = onlyButtons ? nullptr : new wxBoxSizer(wxHORIZONTAL);
  wxRibbonButtonBar* buttons = nullptr;
  wxSizer* column = nullptr;
  for (const RibbonElement& element : layout.elements) {
    const wxString label(element.label.In(language_));
    if (IsButtonLike(element.kind)) {
      // Ends the current column of controls, so that controls after this button start a new one to
      // its right. The controls' branch ends the button bar in the same way.
      column = nullptr;
      if (!buttons) {
        buttons = new wxRibbonButtonBar(panel);
        if (row) row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
      }
      // The initials come from the English label, so a button keeps its picture when the language
      // changes.
      const wxBitmap picture = MakePicture(kLargeIcon, kLargeIcon, colour, Initials(element.label.english));
      if (element.kind == RibbonElementKind::kCheck) {
        buttons->AddToggleButton(element.id, label, picture);
      } else if (element.kind == RibbonElementKind::kMenu) {
        buttons->AddDropdownButton(element.id, label, picture);
        // Kept for OnDropdown, which builds the menu from the element each time it is opened.
        menus_[element.id] = &element;
      } else {
        buttons->AddButton(element.id, label, picture);
      }
      buttons_[element.id] = buttons;
    } else if (element.kind == RibbonElementKind::kGallery) {
      auto* gallery = new wxRibbonGallery(panel, wxID_ANY);
      for (const RibbonElement& item : element.items) {
        gallery->Append(MakePicture(element.width, element.height, colour, wxString(item.label.In(language_))),
                        item.id);
      }
      gallery->Realize();
      // Gives the gallery a selection from the start; without one GallerySelection returns -1.
      if (!element.items.empty()) gallery->SetSelection(gallery->GetItem(0));
      // Raises the gallery's identifier, not the picture's; the handler learns which picture
      // through GallerySelection. The identifier is captured by value, as the loop variable is
      // gone by then.
      gallery->Bind(wxEVT_RIBBONGALLERY_SELECTED, [this, id = element.id](wxCommandEvent&) { Raise(id); });
      galleries_[element.id] = gallery;
      if (row) row->Add(gallery, 1, wxEXPAND);
    } else {
      buttons = nullptr;
      if (!column) {
        column = new wxFlexGridSizer(2, wxSize(4, 2));
        // The row exists here: an element that reaches this branch is no button, so onlyButtons
        // was false.
        row->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
      }
      AddControl(panel, column, element);
    }
  }
  if (row) panel->SetSizer(row);
}

// Window identifiers stop below the commands' numbers: controls get
// identifiers of their own and raise their command themselves.
void FrameRibbon::AddControl(wxWindow* parent, wxSizer* column, const RibbonElement& element) {
  auto* label = new wxStaticText(parent, wxID_ANY, wxString(element.label.In(language_)));
  // Remembered so that ApplyLook can recolour it.
  labels_.push_back(label);
  column->Add(label, 0, wxALIGN_CENTER_VERTICAL);
  wxWindow* control = nullptr;
  switch (element.kind) {
    case RibbonElementKind::kSpin:
      // Bound to no event, so turning it raises no command; its number is read with SpinValue when
      // it is needed.
      control = new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1), wxSP_ARROW_KEYS,
                               element.min, element.max, element.value);
      break;
    case RibbonElementKind::kFontCombo: {
      wxArrayString faces = wxFontEnumerator::GetFacenames();
      faces.Sort();
      auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxSize(150, -1), faces);
      choice->Bind(wxEVT_CHOICE, [this, id = element.id](wxCommandEvent&) { Raise(id); });
      control = choice;
      break;
    }
    case RibbonElementKind::kSizeCombo: {
      wxArrayString sizes;
      for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizes.Add(wxString::Format("%d", size));
      auto* combo =
          new wxComboBox(parent, wxID_ANY, "28", wxDefaultPosition, wxSize(80, -1), sizes, wxTE_PROCESS_ENTER);
      combo->Bind(wxEVT_COMBOBOX, [this, id = element.id](wxCommandEvent&) { Raise(id); });
      // A size typed by hand is in no list entry and raises its command on Enter; one picked from
      // the list does so through the event above.
      combo->Bind(wxEVT_TEXT_ENTER, [this, id = element.id](wxCommandEvent&) { Raise(id); });
      control = combo;
      break;
    }
    case RibbonElementKind::kColour: {
      // The colour is packed as 0xRRGGBB: 0x2E75B6 gives 46, 117 and 182.
      const unsigned rgb = element.autoColour;
      auto* picker = new wxColourPickerCtrl(parent, wxID_ANY, wxColour(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
      picker->Bind(wxEVT_COLOURPICKER_CHANGED, [this, id = element.id](wxColourPickerEvent&) { Raise(id); });
      control = picker;
      break;
    }
    // A kind without a control leaves only its label in the column and nothing in controls_.
    default: return;
  }
  column->Add(control, 0, wxALIGN_CENTER_VERTICAL);
  controls_[element.id] = control;
}

// Goes down into menus and their submenus, so commands_ also holds identifiers that no button
// carries. A menu's own identifier is included when it is not negative.
void FrameRibbon::CollectCommands(const std::vector<RibbonElement>& elements) {
  for (const RibbonElement& element : elements) {
    if (element.id >= 0) commands_.push_back(element.id);
    // A gallery's items are its pictures, counted by place, not commands.
    if (element.kind != RibbonElementKind::kGallery) CollectCommands(element.items);
  }
}

// The caller owns the menu returned; a submenu belongs to the menu it is appended to and goes with
// it.
wxMenu* FrameRibbon::MakeMenu(const RibbonElement& element) const {
  auto* menu = new wxMenu;
  for (const RibbonElement& item : element.items) {
    if (!item.items.empty()) {
      menu->AppendSubMenu(MakeMenu(item), wxString(item.label.In(language_)));
    } else {
      // Check items can show a command's state as a tick, which plain items could not.
      menu->AppendCheckItem(item.id, wxString(item.label.In(language_)));
    }
  }
  return menu;
}

// ProcessEvent runs the handler before it returns, so the command's work is done when Raise comes
// back. OnButton depends on that.
void FrameRibbon::Raise(int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(bar_);
  frame_->GetEventHandler()->ProcessEvent(command);
}

void FrameRibbon::OnButton(wxCommandEvent& event) {
  const int id = event.GetId();
  Raise(id);
  // A toggle button flips itself when clicked; it shows the command's state,
  // which the frame hands back when the command changed it.
  auto known = states_.find(id);
  auto bar = buttons_.find(id);
  // The click flipped the button without touching states_, and ApplyState skips a state it already
  // knows. Without this line a command that left its state unchanged would leave the button
  // showing the wrong side.
  if (known != states_.end() && bar != buttons_.end()) bar->second->ToggleButton(id, known->second.checked);
}

void FrameRibbon::OnDropdown(wxCommandEvent& event) {
  auto found = menus_.find(event.GetId());
  if (found == menus_.end()) return;
  // The menu is needed only while it is open: PopupMenu returns once it is closed, and the pointer
  // then frees it.
  std::unique_ptr<wxMenu> menu(MakeMenu(*found->second));
  static_cast<wxRibbonButtonBarEvent&>(event).PopupMenu(menu.get());
}

void FrameRibbon::OnHelp(wxCommandEvent&) {
  // What stands beside the tabs: the "Theme" menu and "About".
  wxMenu menu;
  // Menus of this row are not in menus_, as they belong to no panel; they are built from the
  // layout on each click.
  for (const RibbonElement& element : layout_.tabRow) {
    if (element.kind == RibbonElementKind::kMenu) {
      menu.AppendSubMenu(MakeMenu(element), wxString(element.label.In(language_)));
    } else {
      menu.Append(element.id, wxString(element.label.In(language_)));
    }
  }
  bar_->PopupMenu(&menu);
}

void FrameRibbon::ApplyCategories(const RibbonCategories& categories) {
  for (std::size_t i = 0; i < pages_.size(); ++i) bar_->ShowPage(i, categories.shown.test(i));
  // Categories count from 1 and pages from 0, so category 1 opens page 0. The active category
  // therefore has to be at least 1, and the pages are shown or hidden before one is chosen.
  bar_->SetActivePage(static_cast<size_t>(categories.active) - 1);
  bar_->Realize();
  bar_->Refresh();
}

bool FrameRibbon::IsCategoryShown(RibbonCategory category) const {
  return bar_->IsPageShown(static_cast<size_t>(category) - 1);
}

RibbonCategory FrameRibbon::ActiveCategory() const { return static_cast<RibbonCategory>(bar_->GetActivePage() + 1); }

std::wstring FrameRibbon::CategoryLabel(RibbonCategory category) const {
  return pages_.at(static_cast<size_t>(category) - 1)->GetLabel().ToStdWstring();
}

void FrameRibbon::ApplyState(int id, const CommandState& state) {
  auto known = states_.find(id);
  // An unchanged state ends here, which spares the bar a repaint when the frame applies its states
  // again and again.
  if (known != states_.end() && known->second == state) return;
  // Stored even when neither a button nor a control has the identifier, so ShownState can answer
  // for commands found only in menus.
  states_[id] = state;
  if (auto bar = buttons_.find(id); bar != buttons_.end()) {
    bar->second->EnableButton(id, state.enabled);
    bar->second->ToggleButton(id, state.checked);
  } else if (wxWindow* control = Control(id)) {
    control->Enable(state.enabled);
  }
}

// A command whose state was never applied gets a default CommandState.
CommandState FrameRibbon::ShownState(int id) const {
  auto known = states_.find(id);
  return known == states_.end() ? CommandState{} : known->second;
}

wxWindow* FrameRibbon::Control(int id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

int FrameRibbon::SpinValue(int id) const {
  auto* spin = dynamic_cast<wxSpinCtrl*>(Control(id));
  // The 0 for a missing spin control cannot be told from a real value of 0.
  return spin ? spin->GetValue() : 0;
}

// A combo box is asked first: in some ports it is a kind of choice, whose
// selection would miss a value typed rather than picked from its list.
wxString FrameRibbon::ControlText(int id) const {
  wxWindow* control = Control(id);
  if (auto* combo = dynamic_cast<wxComboBox*>(control)) return combo->GetValue();
  if (auto* choice = dynamic_cast<wxChoice*>(control)) return choice->GetStringSelection();
  return {};
}

void FrameRibbon::SetControlText(int id, const wxString& text) {
  wxWindow* control = Control(id);
  if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
    // ChangeValue sends no text event, so setting the text from code does not look like the
    // operator's input.
    combo->ChangeValue(text);
  } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
    // A text that is not in the list leaves the selection as it was.
    choice->SetStringSelection(text);
  }
}

wxColour FrameRibbon::ControlColour(int id) const {
  auto* picker = dynamic_cast<wxColourPickerCtrl*>(Control(id));
  // The empty colour for an identifier without a picker is invalid, so callers can test it with
  // IsOk.
  return picker ? picker->GetColour() : wxColour();
}

void FrameRibbon::SetControlColour(int id, const wxColour& colour) {
  if (auto* picker = dynamic_cast<wxColourPickerCtrl*>(Control(id))) picker->SetColour(colour);
}

// Gives the zero-based place of the chosen picture, or -1 when the gallery is unknown or nothing
// is selected. The gallery offers only the selected item, so its place is found by comparing the
// items in turn.
int FrameRibbon::GallerySelection(int id) const {
  auto found = galleries_.find(id);
  if (found == galleries_.end() || !found->second->GetSelection()) return -1;
  wxRibbonGallery* gallery = found->second;
  for (unsigned i = 0; i < gallery->GetCount(); ++i) {
    if (gallery->GetItem(i) == gallery->GetSelection()) return static_cast<int>(i);
  }
  return -1;
}

void FrameRibbon::SetGallerySelection(int id, int index) {
  auto found = galleries_.find(id);
  // An unknown gallery or a place outside it is ignored and the selection stays; in a gallery of
  // four pictures 0 to 3 are accepted.
  if (found == galleries_.end() || index < 0 || static_cast<unsigned>(index) >= found->second->GetCount()) return;
  found->second->SetSelection(found->second->GetItem(index));
}

wxRect FrameRibbon::ScreenRectOf(int id) const {
  if (auto bar = buttons_.find(id); bar != buttons_.end()) {
    // A button on a page that is not open has no place on the screen, and the empty rectangle says
    // so.
    if (!bar->second->IsShownOnScreen()) return {};
    wxRect rect = bar->second->GetItemRect(id);
    // The bar gives the button's rectangle in its own coordinates; only the position needs
    // converting, not the size.
    rect.SetPosition(bar->second->ClientToScreen(rect.GetPosition()));
    return rect;
  }
  wxWindow* control = Control(id);
  return control && control->IsShownOnScreen() ? control->GetScreenRect() : wxRect();
}

void FrameRibbon::ApplyLook(const LookStyle& style) {
  auto colour = [](unsigned rgb) { return wxColour(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); };
  // A new provider is made for each look. The bar takes it over and deletes it, so it must not be
  // deleted or shared here.
  wxRibbonArtProvider* art = nullptr;
  if (style.art == LookArt::kOffice) {
    auto* office = new wxRibbonMSWArtProvider;
    office->SetColourScheme(colour(style.primary), colour(style.secondary), colour(style.primary));
    art = office;
  } else {
    auto* flat = new wxRibbonAUIArtProvider;
    flat->SetColourScheme(colour(style.primary), colour(style.secondary), colour(style.primary));
    art = flat;
  }
  bar_->SetArtProvider(art);
  // The controls' labels stay readable on dark looks.
  const wxColour background = colour(style.primary);
  // Luminance runs from 0 for black to 1 for white: a primary colour below the middle gets white
  // labels, one at 0.5 or above black ones.
  const wxColour text = background.GetLuminance() < 0.5 ? *wxWHITE : *wxBLACK;
  for (wxWindow* label : labels_) label->SetForegroundColour(text);
  // Art providers differ in their margins and sizes, so the bar has to be laid out again and not
  // merely repainted.
  bar_->Realize();
  bar_->Refresh();
}
