#include "FrameRibbon.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/graphics.h>
#include <wx/imagpng.h>
#include <wx/log.h>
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
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>

#include "RibbonPictures.h"
#include "TextContrast.h"

#include "CommandIds.h"

namespace {

// The sizes of a large button's picture and of a small one's.
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
// Between the tab row's menus, and between the last of them and the help button.
constexpr int kTabRowGap = 4;

// The colour of a category's badges.
wxColour CategoryColour(int categoryIndex) {
  static const wxColour colours[] = {{46, 117, 182}, {84, 130, 53}, {191, 97, 21}, {112, 48, 160}, {89, 89, 89}};
  return colours[std::clamp(categoryIndex, 0, 4)];
}

unsigned Rgb(const wxColour& colour) { return (colour.Red() << 16) | (colour.Green() << 8) | colour.Blue(); }
wxColour FromRgb(unsigned rgb) { return wxColour(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Draws `text` centred in the rectangle, in the largest bold font up to
// `points` that fits its width.
void DrawFittedText(wxGraphicsContext& gc, const wxString& text, const wxRect2DDouble& room, int points,
                    const wxColour& colour) {
  double width = 0, height = 0;
  for (; points > 5; --points) {
    gc.SetFont(wxFontInfo(points).Bold(), colour);
    gc.GetTextExtent(text, &width, &height);
    if (width <= room.m_width) break;
  }
  gc.DrawText(text, room.m_x + (room.m_width - width) / 2, room.m_y + (room.m_height - height) / 2);
}

// A badge: a rounded square of `colour` with `text` in white.
wxBitmap MakeBadge(int width, int height, const wxColour& colour, const wxString& text) {
  wxImage image(width, height);
  image.InitAlpha();
  std::fill_n(image.GetAlpha(), width * height, 0);
  {
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    gc->SetBrush(wxBrush(colour));
    gc->SetPen(wxPen(colour.ChangeLightness(70)));
    gc->DrawRoundedRectangle(1, 1, width - 2, height - 2, 5);
    DrawFittedText(*gc, text, wxRect2DDouble(3, 1, width - 6, height - 2), height >= kLargeIcon ? 11 : 8, *wxWHITE);
  }
  return wxBitmap(image);
}

// The theme's icon with `mark` (a group's number) over its lower right corner.
wxBitmap MakeIconPicture(const std::filesystem::path& file, const wxString& mark, const wxColour& colour) {
  // The theme's icons are PNG files; the program registers no image handler
  // of its own. A file that does not load leaves the badge, without a word.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxLogNull quiet;
  wxImage image(file.string(), wxBITMAP_TYPE_PNG);
  if (!image.IsOk()) return {};
  if (!image.HasAlpha()) image.InitAlpha();
  if (!mark.empty()) {
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    const double side = image.GetHeight() * 0.55;
    const double x = image.GetWidth() - side, y = image.GetHeight() - side;
    gc->SetBrush(wxBrush(colour));
    gc->SetPen(wxPen(*wxWHITE));
    gc->DrawEllipse(x, y, side - 1, side - 1);
    DrawFittedText(*gc, mark, wxRect2DDouble(x, y, side - 1, side - 1), 9, *wxWHITE);
  }
  return wxBitmap(image);
}

// Paints a look's buttons with labels that read in every state: the look's
// label colour, deepened where it reads only just on the state's background,
// else black or white; a disabled button's label is grey and dimmed, as its
// picture is.
template <class Art>
class ReadableButtonArt : public Art {
 public:
  wxRibbonArtProvider* Clone() const override {
    auto* copy = new ReadableButtonArt;
    this->CloneTo(copy);
    return copy;
  }

  void DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, wxRibbonButtonKind kind, long state,
                           const wxString& label, const wxBitmap& large, const wxBitmap& small) override {
    const wxColour look = this->m_button_bar_label_colour, lookDisabled = this->m_button_bar_label_disabled_colour;
    this->m_button_bar_label_colour = this->m_button_bar_label_disabled_colour = LabelColour(kind, state);
    Art::DrawButtonBarButton(dc, wnd, rect, kind, state, label, large, small);
    this->m_button_bar_label_colour = look;
    this->m_button_bar_label_disabled_colour = lookDisabled;
  }

 private:
  wxColour LabelColour(wxRibbonButtonKind kind, long state) const {
    // A checked toggle is drawn as a pressed button.
    if (kind == wxRIBBON_BUTTON_TOGGLE && (state & wxRIBBON_BUTTONBAR_BUTTON_TOGGLED)) {
      state ^= wxRIBBON_BUTTONBAR_BUTTON_ACTIVE_MASK;
    }
    const std::vector<unsigned> backgrounds = Backgrounds(state);
    unsigned text = StrongOn(backgrounds, Rgb(this->m_button_bar_label_colour));
    if (state & wxRIBBON_BUTTONBAR_BUTTON_DISABLED) text = DimmedOn(backgrounds, text);
    return FromRgb(text);
  }

  // The colours the look paints behind a button's label in that state.
  std::vector<unsigned> Backgrounds(long state) const {
    auto colours = [this](std::initializer_list<int> ids) {
      std::vector<unsigned> rgb;
      for (int id : ids) rgb.push_back(Rgb(this->GetColour(id)));
      return rgb;
    };
    const bool active = state & wxRIBBON_BUTTONBAR_BUTTON_ACTIVE_MASK;
    const bool hovered = state & wxRIBBON_BUTTONBAR_BUTTON_HOVER_MASK;
    if constexpr (std::is_base_of_v<wxRibbonAUIArtProvider, Art>) {
      // The flat art fills a hovered or pressed button with one brush of its own.
      if (active) return {Rgb(this->m_button_bar_active_background_brush.GetColour())};
      if (hovered) return {Rgb(this->m_button_bar_hover_background_brush.GetColour())};
    } else {
      // The upper and the lower part of a button have gradients of their own.
      if (active) {
        return colours({wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_TOP_COLOUR,
                        wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
                        wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_COLOUR,
                        wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_GRADIENT_COLOUR});
      }
      if (hovered) {
        return colours({wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_COLOUR,
                        wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
                        wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_COLOUR,
                        wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_GRADIENT_COLOUR});
      }
    }
    // The page's own background, also where the pointer is over its panel.
    return colours({wxRIBBON_ART_PAGE_BACKGROUND_COLOUR, wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR,
                    wxRIBBON_ART_PAGE_HOVER_BACKGROUND_COLOUR, wxRIBBON_ART_PAGE_HOVER_BACKGROUND_GRADIENT_COLOUR});
  }
};

// wxRibbonBar draws its tabs and its help button only: the tab row's menus
// are windows of their own, in room the bar keeps free right of its tabs.
class TabRowBar final : public wxRibbonBar {
 public:
  using wxRibbonBar::wxRibbonBar;
  // Keeps `width` more pixels free between the tabs and the help button.
  void KeepRoomRightOfTabs(int width) { m_tab_margin_right += width; }
  int MarginRightOfTabs() const { return m_tab_margin_right; }
  int TabRowHeight() const { return m_tab_height; }
};

// A menu of the tab row: its label and an arrow on the row's own background,
// lit while the pointer is over it; a press opens the menu.
class TabRowMenuButton final : public wxWindow {
 public:
  TabRowMenuButton(TabRowBar* bar, const wxString& label, std::function<void(TabRowMenuButton&)> open)
      : wxWindow(bar, wxID_ANY), bar_(bar), open_(std::move(open)) {
    wxWindow::SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TabRowMenuButton::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) { Light(true); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { Light(false); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
      open_(*this);
      // The menu had the pointer: where it is now decides the light.
      Light(GetScreenRect().Contains(wxGetMousePosition()));
    });
  }

  // Its width for its label, its arrow and their margins.
  int Width() const {
    wxClientDC dc(const_cast<TabRowMenuButton*>(this));
    dc.SetFont(bar_->GetArtProvider()->GetFont(wxRIBBON_ART_TAB_LABEL_FONT));
    return kMargin + dc.GetTextExtent(GetLabel()).x + kMargin + kArrow + kMargin;
  }

 private:
  static constexpr int kMargin = 6;
  static constexpr int kArrow = 7;

  void Light(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    Refresh(false);
  }

  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxRibbonArtProvider* art = bar_->GetArtProvider();
    // The row's background where this window lies on it.
    const wxPoint at = GetPosition();
    art->DrawTabCtrlBackground(dc, this, wxRect(-at.x, -at.y, bar_->GetClientSize().x, bar_->TabRowHeight()));
    const wxSize size = GetClientSize();
    if (lit_) {
      dc.SetBrush(wxBrush(art->GetColour(wxRIBBON_ART_TAB_HOVER_BACKGROUND_COLOUR)));
      dc.SetPen(wxPen(art->GetColour(wxRIBBON_ART_TAB_BORDER_COLOUR)));
      dc.DrawRoundedRectangle(1, 2, size.x - 2, size.y - 3, 3);
    }
    dc.SetFont(art->GetFont(wxRIBBON_ART_TAB_LABEL_FONT));
    const wxColour ink = art->GetColour(wxRIBBON_ART_TAB_LABEL_COLOUR);
    dc.SetTextForeground(ink);
    const wxSize text = dc.GetTextExtent(GetLabel());
    dc.DrawText(GetLabel(), kMargin, (size.y - text.y) / 2);
    const int x = kMargin + text.x + kMargin, y = size.y / 2 - 2;
    const wxPoint arrow[] = {{x, y}, {x + kArrow, y}, {x + kArrow / 2, y + kArrow / 2 + 1}};
    dc.SetBrush(wxBrush(ink));
    dc.SetPen(wxPen(ink));
    dc.DrawPolygon(3, arrow);
  }

  TabRowBar* bar_;
  std::function<void(TabRowMenuButton&)> open_;
  bool lit_ = false;
};

// A button bar whose command ran while the pointer went elsewhere (into the
// dialog it opened, over the menu it showed) missed the pointer's leaving,
// and would keep its button and its panel lit: each window the pointer is no
// longer over, up to the page, is told now.
void EndHoverAfterCommand(wxWindow* buttons) {
  const wxPoint pointer = wxGetMousePosition();
  for (wxWindow* window = buttons; window && !dynamic_cast<wxRibbonBar*>(window); window = window->GetParent()) {
    if (window->GetScreenRect().Contains(pointer)) continue;
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(window);
    leave.SetPosition(window->ScreenToClient(pointer));
    window->GetEventHandler()->ProcessEvent(leave);
  }
}

}  // namespace

FrameRibbon::FrameRibbon(wxWindow* frame, const RibbonLayout& layout, resources::Language language)
    : frame_(frame), layout_(layout), language_(language), themes_(IconThemeFolders(SystemDataFolders())) {
  auto* bar = new TabRowBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS |
                                wxRIBBON_BAR_SHOW_HELP_BUTTON | wxRIBBON_BAR_ALWAYS_SHOW_TABS);
  bar_ = bar;
  for (std::size_t c = 0; c < layout.categories.size(); ++c) {
    const RibbonCategoryLayout& category = layout.categories[c];
    auto* page = new wxRibbonPage(bar_, wxID_ANY, wxString(category.label.In(language)));
    pages_.push_back(page);
    pictures_ = PagePictures(
        category, [this](const std::string& icon) { return !FindThemeIcon(themes_, icon, kLargeIcon).empty(); });
    for (const RibbonPanelLayout& panel : category.panels) AddPanel(page, panel, static_cast<int>(c));
  }
  CollectCommands(layout.tabRow);
  for (const RibbonCategoryLayout& category : layout.categories) {
    for (const RibbonPanelLayout& panel : category.panels) CollectCommands(panel.elements);
  }
  // The tab row: its menus right of the tabs, its button as the bar's "?".
  roomRightOfTabs_ = bar->MarginRightOfTabs();
  for (const RibbonElement& element : layout.tabRow) {
    if (element.kind == RibbonElementKind::kMenu) {
      tabRowMenus_.push_back(
          new TabRowMenuButton(bar, wxString(element.label.In(language)), [this, &element](TabRowMenuButton& button) {
            std::unique_ptr<wxMenu> menu(MakeMenu(element));
            bar_->PopupMenu(menu.get(), button.GetPosition() + wxPoint(0, button.GetSize().y));
          }));
    } else if (helpCommand_ < 0) {
      helpCommand_ = element.id;
    }
  }
  int menusWidth = 0;
  for (wxWindow* menu : tabRowMenus_) menusWidth += static_cast<TabRowMenuButton*>(menu)->Width() + kTabRowGap;
  bar->KeepRoomRightOfTabs(menusWidth);
  bar_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    PlaceTabRow();
    event.Skip();
  });
  bar_->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &FrameRibbon::OnButton, this);
  bar_->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &FrameRibbon::OnDropdown, this);
  bar_->Bind(wxEVT_RIBBONBAR_HELP_CLICK, &FrameRibbon::OnHelp, this);
  bar_->Realize();
}

void FrameRibbon::AddPanel(wxRibbonPage* page, const RibbonPanelLayout& layout, int categoryIndex) {
  auto* panel = new wxRibbonPanel(page, wxID_ANY, wxString(layout.label.In(language_)), wxNullBitmap, wxDefaultPosition,
                                  wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
  const wxColour colour = CategoryColour(categoryIndex);
  const bool onlyButtons = std::all_of(layout.elements.begin(), layout.elements.end(),
                                       [](const RibbonElement& e) { return IsButtonLike(e.kind); });
  // A gallery alone in its panel is sized by the panel itself, which gives it
  // the width of all its items; a sizer would leave it one item wide.
  const bool onlyGallery = layout.elements.size() == 1 && layout.elements[0].kind == RibbonElementKind::kGallery;
  auto* row = onlyButtons || onlyGallery ? nullptr : new wxBoxSizer(wxHORIZONTAL);
  wxRibbonButtonBar* buttons = nullptr;
  wxSizer* column = nullptr;
  for (const RibbonElement& element : layout.elements) {
    const wxString label(element.label.In(language_));
    if (IsButtonLike(element.kind)) {
      column = nullptr;
      if (!buttons) {
        buttons = new wxRibbonButtonBar(panel);
        // While a button's command runs (its menu open, the dialog it opened)
        // the bar holds the button pressed until the command returns. With a
        // window manager the toolkit reports the pointer entering the bar as
        // the menu takes and gives back the pointer; told so, the bar forgets
        // the button it holds and draws it pressed for good.
        buttons->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
          if (runningCommands_ == 0) event.Skip();
        });
        if (row) row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
      }
      wxRibbonButtonKind kind = wxRIBBON_BUTTON_NORMAL;
      if (element.kind == RibbonElementKind::kCheck) {
        kind = wxRIBBON_BUTTON_TOGGLE;
      } else if (element.kind == RibbonElementKind::kMenu) {
        kind = wxRIBBON_BUTTON_DROPDOWN;
        menus_[element.id] = &element;
      }
      buttons->AddButton(WxIdOfCommand(element.id), label, Picture(element.id, colour, kLargeIcon),
                         Picture(element.id, colour, kSmallIcon), wxNullBitmap, wxNullBitmap, kind);
      buttons_[element.id] = buttons;
    } else if (element.kind == RibbonElementKind::kGallery) {
      auto* gallery = new wxRibbonGallery(panel, wxID_ANY);
      for (const RibbonElement& item : element.items) {
        gallery->Append(MakeBadge(element.width, element.height, colour, wxString(item.label.In(language_))), item.id);
      }
      gallery->Realize();
      if (!element.items.empty()) gallery->SetSelection(gallery->GetItem(0));
      gallery->Bind(wxEVT_RIBBONGALLERY_SELECTED, [this, id = element.id](wxCommandEvent&) { Raise(id); });
      galleries_[element.id] = gallery;
      if (row) row->Add(gallery, 1, wxEXPAND);
    } else {
      buttons = nullptr;
      if (!column) {
        column = new wxFlexGridSizer(2, wxSize(4, 2));
        row->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
      }
      AddControl(panel, column, element);
    }
  }
  if (row) panel->SetSizer(row);
}

wxBitmap FrameRibbon::Picture(int id, const wxColour& colour, int size) const {
  const RibbonPicture& picture = pictures_.at(id);
  if (!picture.icon.empty()) {
    const std::filesystem::path file = FindThemeIcon(themes_, picture.icon, size);
    if (!file.empty()) {
      const wxBitmap icon = MakeIconPicture(file, wxString(picture.marks), colour);
      if (icon.IsOk()) return icon;
    }
  }
  return MakeBadge(size, size, colour, wxString(picture.marks));
}

// Window identifiers stop below the commands' numbers: controls get
// identifiers of their own and raise their command themselves.
void FrameRibbon::AddControl(wxWindow* parent, wxSizer* column, const RibbonElement& element) {
  auto* label = new wxStaticText(parent, wxID_ANY, wxString(element.label.In(language_)));
  labels_.push_back(label);
  column->Add(label, 0, wxALIGN_CENTER_VERTICAL);
  wxWindow* control = nullptr;
  switch (element.kind) {
    case RibbonElementKind::kSpin:
      // As wide as GTK draws its buttons and the largest number: narrower, it complains.
      control = new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                               element.min, element.max, element.value);
      break;
    case RibbonElementKind::kFontCombo: {
      wxArrayString faces = wxFontEnumerator::GetFacenames();
      faces.Sort();
      auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, faces);
      choice->Bind(wxEVT_CHOICE, [this, id = element.id](wxCommandEvent&) { Raise(id); });
      control = choice;
      break;
    }
    case RibbonElementKind::kSizeCombo: {
      wxArrayString sizes;
      for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizes.Add(wxString::Format("%d", size));
      auto* combo = new wxComboBox(parent, wxID_ANY, "28", wxDefaultPosition, wxDefaultSize, sizes, wxTE_PROCESS_ENTER);
      combo->Bind(wxEVT_COMBOBOX, [this, id = element.id](wxCommandEvent&) { Raise(id); });
      combo->Bind(wxEVT_TEXT_ENTER, [this, id = element.id](wxCommandEvent&) { Raise(id); });
      control = combo;
      break;
    }
    case RibbonElementKind::kColour: {
      const unsigned rgb = element.autoColour;
      auto* picker = new wxColourPickerCtrl(parent, wxID_ANY, wxColour(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
      picker->Bind(wxEVT_COLOURPICKER_CHANGED, [this, id = element.id](wxColourPickerEvent&) { Raise(id); });
      control = picker;
      break;
    }
    default: return;
  }
  column->Add(control, 0, wxALIGN_CENTER_VERTICAL);
  controls_[element.id] = control;
}

void FrameRibbon::CollectCommands(const std::vector<RibbonElement>& elements) {
  for (const RibbonElement& element : elements) {
    if (element.id >= 0) commands_.push_back(element.id);
    // A gallery's items are its pictures, counted by place, not commands.
    if (element.kind != RibbonElementKind::kGallery) CollectCommands(element.items);
  }
}

wxMenu* FrameRibbon::MakeMenu(const RibbonElement& element) const {
  auto* menu = new wxMenu;
  for (const RibbonElement& item : element.items) {
    if (!item.items.empty()) {
      menu->AppendSubMenu(MakeMenu(item), wxString(item.label.In(language_)));
    } else if (item.kind == RibbonElementKind::kRadio) {
      menu->AppendRadioItem(WxIdOfCommand(item.id), wxString(item.label.In(language_)));
    } else if (ShownState(item.id).checked) {
      // A tick beside the command that is on (the language in use) only: the
      // toolkit draws an empty box beside every other check item.
      menu->AppendCheckItem(WxIdOfCommand(item.id), wxString(item.label.In(language_)))->Check(true);
    } else {
      menu->Append(WxIdOfCommand(item.id), wxString(item.label.In(language_)));
    }
  }
  return menu;
}

void FrameRibbon::PlaceTabRow() {
  const auto* bar = static_cast<const TabRowBar*>(bar_);
  int x = bar_->GetClientSize().x - roomRightOfTabs_;
  for (auto it = tabRowMenus_.rbegin(); it != tabRowMenus_.rend(); ++it) {
    auto* button = static_cast<TabRowMenuButton*>(*it);
    const int width = button->Width();
    x -= width + kTabRowGap;
    button->SetSize(x, 0, width, bar->TabRowHeight());
    button->Refresh(false);
  }
}

void FrameRibbon::Raise(int id) {
  wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(id));
  command.SetEventObject(bar_);
  frame_->GetEventHandler()->ProcessEvent(command);
}

void FrameRibbon::OnButton(wxCommandEvent& event) {
  const int id = CommandOfWxId(event.GetId());
  ++runningCommands_;
  Raise(id);
  --runningCommands_;
  EndHoverAfterCommand(dynamic_cast<wxWindow*>(event.GetEventObject()));
  // A toggle button flips itself when clicked; it shows the command's state,
  // which the frame hands back when the command changed it.
  auto known = states_.find(id);
  auto bar = buttons_.find(id);
  if (known != states_.end() && bar != buttons_.end()) bar->second->ToggleButton(event.GetId(), known->second.checked);
}

void FrameRibbon::OnDropdown(wxCommandEvent& event) {
  auto found = menus_.find(CommandOfWxId(event.GetId()));
  if (found == menus_.end()) return;
  std::unique_ptr<wxMenu> menu(MakeMenu(*found->second));
  ++runningCommands_;
  static_cast<wxRibbonButtonBarEvent&>(event).PopupMenu(menu.get());
  --runningCommands_;
  EndHoverAfterCommand(dynamic_cast<wxWindow*>(event.GetEventObject()));
}

void FrameRibbon::OnHelp(wxCommandEvent&) {
  if (helpCommand_ >= 0) Raise(helpCommand_);
}

void FrameRibbon::ApplyCategories(const RibbonCategories& categories) {
  for (std::size_t i = 0; i < pages_.size(); ++i) bar_->ShowPage(i, categories.shown.test(i));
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
  if (known != states_.end() && known->second == state) return;
  states_[id] = state;
  if (auto bar = buttons_.find(id); bar != buttons_.end()) {
    bar->second->EnableButton(WxIdOfCommand(id), state.enabled);
    bar->second->ToggleButton(WxIdOfCommand(id), state.checked);
  } else if (wxWindow* control = Control(id)) {
    control->Enable(state.enabled);
  }
}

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
    combo->ChangeValue(text);
  } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
    // A font this machine lacks is still the caption's: it is listed so that it shows.
    if (!choice->SetStringSelection(text) && !text.empty()) choice->SetSelection(choice->Append(text));
  }
}

wxColour FrameRibbon::ControlColour(int id) const {
  auto* picker = dynamic_cast<wxColourPickerCtrl*>(Control(id));
  return picker ? picker->GetColour() : wxColour();
}

void FrameRibbon::SetControlColour(int id, const wxColour& colour) {
  if (auto* picker = dynamic_cast<wxColourPickerCtrl*>(Control(id))) picker->SetColour(colour);
}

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
  if (found == galleries_.end() || index < 0 || static_cast<unsigned>(index) >= found->second->GetCount()) return;
  found->second->SetSelection(found->second->GetItem(index));
}

wxRect FrameRibbon::ScreenRectOf(int id) const {
  if (auto bar = buttons_.find(id); bar != buttons_.end()) {
    if (!bar->second->IsShownOnScreen()) return {};
    wxRect rect = bar->second->GetItemRect(WxIdOfCommand(id));
    rect.SetPosition(bar->second->ClientToScreen(rect.GetPosition()));
    return rect;
  }
  wxWindow* control = Control(id);
  return control && control->IsShownOnScreen() ? control->GetScreenRect() : wxRect();
}

void FrameRibbon::ApplyLook(const LookStyle& style) {
  auto colour = [](unsigned rgb) { return wxColour(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); };
  wxRibbonArtProvider* art = nullptr;
  if (style.art == LookArt::kOffice) {
    art = new ReadableButtonArt<wxRibbonMSWArtProvider>;
  } else {
    art = new ReadableButtonArt<wxRibbonAUIArtProvider>;
  }
  art->SetColourScheme(colour(style.primary), colour(style.secondary), colour(style.primary));
  const wxColour background = colour(style.primary);
  const bool dark = background.GetLuminance() < 0.5;
  if (dark && style.art == LookArt::kOffice) {
    // The art lightens a dark look's pages to a middle grey, on which neither
    // white nor black labels read well: half way back toward the look's colour.
    for (int id :
         {wxRIBBON_ART_PAGE_BACKGROUND_COLOUR, wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR,
          wxRIBBON_ART_PAGE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_PAGE_BACKGROUND_TOP_GRADIENT_COLOUR,
          wxRIBBON_ART_PAGE_HOVER_BACKGROUND_COLOUR, wxRIBBON_ART_PAGE_HOVER_BACKGROUND_GRADIENT_COLOUR,
          wxRIBBON_ART_PAGE_HOVER_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_PAGE_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR}) {
      art->SetColour(id, art->GetColour(id).ChangeLightness(75));
    }
  }
  // The panels' titles read on their strips as the buttons' labels do.
  for (const auto& [text, strip] :
       {std::pair{wxRIBBON_ART_PANEL_LABEL_COLOUR, wxRIBBON_ART_PANEL_LABEL_BACKGROUND_COLOUR},
        std::pair{wxRIBBON_ART_PANEL_HOVER_LABEL_COLOUR, wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_COLOUR}}) {
    art->SetColour(text, FromRgb(ReadableOn({Rgb(art->GetColour(strip))}, Rgb(art->GetColour(text)))));
  }
  bar_->SetArtProvider(art);
  PlaceTabRow();
  // The controls' labels stay readable on dark looks.
  const wxColour text = dark ? *wxWHITE : *wxBLACK;
  for (wxWindow* label : labels_) label->SetForegroundColour(text);
  bar_->Realize();
  bar_->Refresh();
}
