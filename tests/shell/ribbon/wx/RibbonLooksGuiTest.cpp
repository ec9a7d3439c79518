// The ribbon as an operator reads it: every look keeps the buttons' labels
// readable whether a button is checked, under the pointer or disabled, and a
// disabled button looks it; no label or control is cut at the program's size
// in either language; buttons show the desktop theme's icons; the tab row
// holds the Theme menu and About; a button whose command opened a dialog is
// not left lit, nor a drop-down's button whose menu item did; drop-downs offer
// plain commands. Screenshots of every look and of every page in both languages
// are kept beside the test program.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/gallery.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "CommandIds.h"
#include "FrameCommandIds.h"
#include "FrameRibbon.h"
#include "RealPointer.h"
#include "RibbonBarInside.h"
#include "RibbonLayoutReader.h"
#include "RibbonRules.h"
#include "TextContrast.h"
#include "WxTestSupport.h"

using namespace frame_ids;

namespace {

// A small button's picture is this wide.
constexpr int kSmallPicture = 16;

// The main frame's size before a window manager maximises it.
const wxSize kProgramSize(1280, 800);

unsigned RgbAt(const wxImage& image, int x, int y) {
  return (image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y);
}

// A ribbon of the program's description in a frame of the program's size.
struct RibbonWindow {
  explicit RibbonWindow(resources::Language language) {
    frame = new wxFrame(nullptr, wxID_ANY, "ribbon", wxPoint(0, 0), kProgramSize);
    ribbon = std::make_unique<FrameRibbon>(frame, ProgramRibbonLayout(), language);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ribbon->Bar(), 0, wxEXPAND);
    frame->SetSizer(sizer);
    RibbonCategories all;
    all.shown.set();
    all.active = RibbonCategory::kMainFunction;
    ribbon->ApplyCategories(all);
    frame->Show();
    frame->Layout();
  }
  ~RibbonWindow() {
    ribbon.reset();
    frame->Destroy();
    wxTheApp->ProcessIdle();
  }
  void ShowPage(RibbonCategory category) {
    ribbon->Bar()->SetActivePage(static_cast<size_t>(category) - 1);
    ribbon->Bar()->Realize();
    frame->Layout();
    vela_test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  }
  wxImage Grab() { return vela_test::GrabWindow(ribbon->Bar()); }

  wxFrame* frame = nullptr;
  std::unique_ptr<FrameRibbon> ribbon;
};

// Where a button's label lies in the grabbed bar: below the picture of a
// large button, right of a small one's; off the button's border.
wxRect LabelStrip(const FrameRibbon& ribbon, int id) {
  wxRect button = ribbon.ScreenRectOf(id);
  button.Offset(-ribbon.Bar()->GetScreenPosition());
  const bool large = button.height > 40;
  wxRect strip = large ? wxRect(button.x, button.y + 36, button.width, button.height - 36)
                       : wxRect(button.x + 20, button.y, button.width - 20, button.height);
  return strip.Deflate(3);
}

// A label's ink: on each row of its strip, the pixel that stands out most
// from the row's commonest colour; the one that stands out most of all, with
// its contrast.
struct LabelInk {
  unsigned rgb = 0;
  double contrast = 1;
};
LabelInk InkOf(const wxImage& image, const wxRect& strip) {
  LabelInk best;
  for (int y = strip.GetTop(); y <= strip.GetBottom(); ++y) {
    std::map<unsigned, int> counts;
    for (int x = strip.GetLeft(); x <= strip.GetRight(); ++x) ++counts[RgbAt(image, x, y)];
    const unsigned background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    for (int x = strip.GetLeft(); x <= strip.GetRight(); ++x) {
      const double contrast = ContrastRatio(background, RgbAt(image, x, y));
      if (contrast > best.contrast) best = {RgbAt(image, x, y), contrast};
    }
  }
  return best;
}

// The contrast of a label with its background.
double LabelContrast(const wxImage& image, const wxRect& strip) { return InkOf(image, strip).contrast; }

// How far a colour is from grey: its largest channel less its smallest.
int Saturation(unsigned rgb) {
  const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::max({r, g, b}) - std::min({r, g, b});
}

// How wide a label is at the least on at most two lines, broken at a space
// as a large button breaks it.
int NarrowestTwoLines(wxDC& dc, const wxString& label) {
  int narrowest = dc.GetTextExtent(label).x;
  for (size_t space = label.find(' '); space != wxString::npos; space = label.find(' ', space + 1)) {
    narrowest =
        std::min(narrowest, std::max(dc.GetTextExtent(label.Left(space)).x, dc.GetTextExtent(label.Mid(space + 1)).x));
  }
  return narrowest;
}

// The size of the pictures of the page's gallery.
wxSize GalleryPictureSize(const RibbonCategoryLayout& category) {
  for (const RibbonPanelLayout& panel : category.panels) {
    for (const RibbonElement& element : panel.elements) {
      if (element.kind == RibbonElementKind::kGallery) return wxSize(element.width, element.height);
    }
  }
  return {};
}

// The menus GTK shows now, as wx opens them.
struct OpenMenus : wxEventFilter {
  OpenMenus() { wxEvtHandler::AddFilter(this); }
  ~OpenMenus() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_MENU_OPEN) {
      if (wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu()) menus.push_back(menu);
    } else if (event.GetEventType() == wxEVT_MENU_CLOSE) {
      std::erase(menus, static_cast<wxMenuEvent&>(event).GetMenu());
    }
    return Event_Skip;
  }
  std::vector<wxMenu*> menus;
};

// A modal dialog over the frame that takes the pointer to its middle and
// closes, as an operator who worked in it and closed it.
void ShowDialogWorkedIn(wxWindow* frame, const wxString& title) {
  wxDialog dialog(frame, wxID_ANY, title, wxPoint(300, 400), wxSize(400, 200));
  wxTimer close;
  close.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxUIActionSimulator().MouseMove(dialog.GetScreenRect().GetPosition() + wxPoint(200, 100));
    dialog.EndModal(wxID_OK);
  });
  close.StartOnce(300);
  dialog.ShowModal();
}

// How many pixels of two pictures of one size differ.
int PixelsChanged(const wxImage& before, const wxImage& after) {
  int changed = 0;
  for (int y = 0; y < after.GetHeight(); ++y) {
    for (int x = 0; x < after.GetWidth(); ++x) changed += RgbAt(after, x, y) != RgbAt(before, x, y) ? 1 : 0;
  }
  return changed;
}

}  // namespace

TEST(RibbonLooks, EveryLookKeepsButtonLabelsReadableCheckedHoveredAndDisabled) {
  RibbonWindow window(resources::Language::English);
  FrameRibbon& ribbon = *window.ribbon;
  window.ShowPage(RibbonCategory::kMainFunction);
  // Large buttons of "Screen group" and "View", small ones of "Window control".
  const struct {
    const char* state;
    int id;
    CommandState shown;
  } buttons[] = {
      {"checked large", ID_SCREEN_GROUP1, {true, true}},  {"checked small", ID_MODAL_AUTO_SAVE, {true, true}},
      {"hovered small", ID_MODAL_REFRESH, {true, false}}, {"disabled large", ID_VIEW_ZOOMOUT, {false, false}},
      {"disabled small", ID_MODAL_CLEAR, {false, false}}, {"plain large", ID_SCREEN_GROUP2, {true, false}},
      {"plain small", ID_MODAL_SAVE, {true, false}}};
  for (const auto& button : buttons) ribbon.ApplyState(button.id, button.shown);
  RealPointer pointer;
  for (int look = ID_VIEW_APPLOOK_WIN_2000; look <= ID_VIEW_APPLOOK_WINDOWS_7; ++look) {
    SCOPED_TRACE("look " + std::to_string(look));
    ribbon.ApplyLook(LookStyleOf(look, ID_VIEW_APPLOOK_OFF_2007_BLUE));
    // The pointer comes in from below, as a hand does, and rests on "Refresh".
    const wxPoint refresh = ribbon.ScreenRectOf(ID_MODAL_REFRESH).GetPosition() + wxPoint(8, 8);
    pointer.MoveTo(refresh + wxPoint(0, 200));
    pointer.GlideTo(refresh + wxPoint(0, 200), refresh, 4);
    const wxImage image = window.Grab();
    image.SaveFile(wxString::Format("%s/ribbon-look-%d.png", VELA_TEST_BINARY_DIR, look), wxBITMAP_TYPE_PNG);
    for (const auto& button : buttons) {
      EXPECT_GE(LabelContrast(image, LabelStrip(ribbon, button.id)), kReadableContrast) << button.state;
    }
  }
  pointer.MoveTo({1500, 1100});
}

// A disabled button looks disabled in every look: its picture greyed, its
// label grey and paler than when it was enabled, yet still readable. The blue
// looks' labels once kept their blue, a shade lighter, and looked enabled.
TEST(RibbonLooks, DisabledButtonsAreDrawnDisabled) {
  RibbonWindow window(resources::Language::English);
  FrameRibbon& ribbon = *window.ribbon;
  window.ShowPage(RibbonCategory::kMainFunction);
  RealPointer().MoveTo({1500, 1100});
  // How much more colour the picture of "Show image" (a coloured one) has at
  // its most saturated pixel than the page around it (its commonest colour,
  // light blue in the blue looks, which a grey picture's edges blend into).
  auto saturation = [&](const wxImage& image) {
    wxRect button = ribbon.ScreenRectOf(ID_CHECK_SHOW_BG_PIC);
    button.Offset(-ribbon.Bar()->GetScreenPosition());
    const wxRect picture(button.x + (button.width - 32) / 2, button.y + 2, 32, 32);
    std::map<unsigned, int> counts;
    int most = 0;
    for (int y = picture.GetTop(); y <= picture.GetBottom(); ++y) {
      for (int x = picture.GetLeft(); x <= picture.GetRight(); ++x) {
        ++counts[RgbAt(image, x, y)];
        most = std::max(most, Saturation(RgbAt(image, x, y)));
      }
    }
    const unsigned page =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    return most - Saturation(page);
  };
  for (int look : {kDefaultLook, int(ID_VIEW_APPLOOK_OFF_2007_BLACK), int(ID_VIEW_APPLOOK_WIN_2000),
                   int(ID_VIEW_APPLOOK_OFF_2007_BLUE), int(ID_VIEW_APPLOOK_WINDOWS_7)}) {
    SCOPED_TRACE("look " + std::to_string(look));
    ribbon.ApplyLook(LookStyleOf(look, 0));
    ribbon.ApplyState(ID_CHECK_SHOW_BG_PIC, {true, false});
    window.ShowPage(RibbonCategory::kMainFunction);
    const wxImage enabled = window.Grab();
    ribbon.ApplyState(ID_CHECK_SHOW_BG_PIC, {false, false});
    window.ShowPage(RibbonCategory::kMainFunction);
    const wxImage disabled = window.Grab();
    disabled.SaveFile(wxString::Format("%s/ribbon-disabled-%d.png", VELA_TEST_BINARY_DIR, look), wxBITMAP_TYPE_PNG);
    const wxRect label = LabelStrip(ribbon, ID_CHECK_SHOW_BG_PIC);
    EXPECT_LT(LabelContrast(disabled, label), LabelContrast(enabled, label) - 1) << "the label is dimmed";
    EXPECT_GE(LabelContrast(disabled, label), kReadableContrast);
    EXPECT_LE(Saturation(InkOf(disabled, label).rgb), 12)
        << "a grey label, not " << std::hex << InkOf(disabled, label).rgb;
    EXPECT_GT(saturation(enabled), 60);
    EXPECT_LT(saturation(disabled), 30) << "the picture is grey";
  }
}

// At the program's size, in English and in Chinese, every control of every
// page gets at least its best size, every button and panel is as wide as its
// label; a screenshot of each page is kept.
TEST(RibbonPages, NoLabelIsCutInEitherLanguage) {
  const struct {
    resources::Language language;
    const char* name;
  } languages[] = {{resources::Language::English, "english"}, {resources::Language::Chinese, "chinese"}};
  for (const auto& language : languages) {
    SCOPED_TRACE(language.name);
    RibbonWindow window(language.language);
    FrameRibbon& ribbon = *window.ribbon;
    ribbon.ApplyLook(LookStyleOf(kDefaultLook, 0));
    const RibbonLayout& layout = ProgramRibbonLayout();
    for (std::size_t c = 0; c < layout.categories.size(); ++c) {
      const RibbonCategory category = static_cast<RibbonCategory>(c + 1);
      SCOPED_TRACE(layout.categories[c].label.english);
      window.ShowPage(category);
      window.Grab().SaveFile(wxString::Format("%s/ribbon-%s-%zu.png", VELA_TEST_BINARY_DIR, language.name, c + 1),
                             wxBITMAP_TYPE_PNG);
      wxRibbonPage* page = ribbon.Bar()->GetPage(static_cast<int>(c));
      wxClientDC dc(page);
      wxRibbonArtProvider* art = ribbon.Bar()->GetArtProvider();
      for (wxWindow* panelWindow : page->GetChildren()) {
        auto* panel = dynamic_cast<wxRibbonPanel*>(panelWindow);
        if (!panel) continue;
        dc.SetFont(art->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT));
        EXPECT_GE(panel->GetSize().x, dc.GetTextExtent(panel->GetLabel()).x + 4) << panel->GetLabel();
        for (wxWindow* child : panel->GetChildren()) {
          if (dynamic_cast<wxRibbonButtonBar*>(child)) {
            continue;  // its buttons below
          } else if (auto* gallery = dynamic_cast<wxRibbonGallery*>(child)) {
            // Its rows follow the panel's height: every item whole in the rows and columns it has room for.
            wxPoint offset;
            wxRect up, down, extension;
            const wxSize room =
                art->GetGalleryClientSize(dc, gallery, gallery->GetSize(), &offset, &up, &down, &extension);
            const wxSize item = GalleryPictureSize(layout.categories[c]) +
                                wxSize(art->GetMetric(wxRIBBON_ART_GALLERY_BITMAP_PADDING_LEFT_SIZE) +
                                           art->GetMetric(wxRIBBON_ART_GALLERY_BITMAP_PADDING_RIGHT_SIZE),
                                       art->GetMetric(wxRIBBON_ART_GALLERY_BITMAP_PADDING_TOP_SIZE) +
                                           art->GetMetric(wxRIBBON_ART_GALLERY_BITMAP_PADDING_BOTTOM_SIZE));
            EXPECT_GE((room.x / item.x) * (room.y / item.y), static_cast<int>(gallery->GetCount())) << "an item is cut";
            EXPECT_TRUE(panel->GetClientRect().Contains(child->GetRect()));
          } else if (child->IsShown()) {
            const wxSize best = child->GetBestSize();
            EXPECT_GE(child->GetSize().x, best.x) << child->GetClassInfo()->GetClassName() << " " << child->GetLabel();
            EXPECT_GE(child->GetSize().y, best.y) << child->GetClassInfo()->GetClassName() << " " << child->GetLabel();
            EXPECT_TRUE(panel->GetClientRect().Contains(child->GetRect()))
                << child->GetClassInfo()->GetClassName() << " " << child->GetLabel();
          }
        }
      }
      dc.SetFont(art->GetFont(wxRIBBON_ART_BUTTON_BAR_LABEL_FONT));
      const wxRect pageRect = page->GetScreenRect();
      for (const RibbonPanelLayout& panel : layout.categories[c].panels) {
        for (const RibbonElement& element : panel.elements) {
          if (element.kind != RibbonElementKind::kButton && element.kind != RibbonElementKind::kCheck &&
              element.kind != RibbonElementKind::kMenu) {
            continue;
          }
          const wxString label(element.label.In(language.language));
          const wxRect rect = ribbon.ScreenRectOf(element.id);
          // A small button has its picture and its label on one line.
          const bool large = rect.height > 40;
          EXPECT_GE(rect.width, large ? NarrowestTwoLines(dc, label) : kSmallPicture + dc.GetTextExtent(label).x)
              << label;
          EXPECT_TRUE(pageRect.Contains(rect)) << label;
        }
      }
    }
  }
}

// Beside the tabs: the Theme menu as a button of its own right of the last
// tab, in both languages, its looks a choice of one; the bar's "?" is About.
TEST(RibbonTabRow, ThemeMenuRightOfTheTabsAndAboutAsTheQuestionMark) {
  const struct {
    resources::Language language;
    const char* name;
    const char* theme;
  } languages[] = {{resources::Language::English, "english", "Theme"},
                   {resources::Language::Chinese, "chinese", "\u4E3B\u9898"}};
  for (const auto& language : languages) {
    SCOPED_TRACE(language.name);
    RibbonWindow window(language.language);
    FrameRibbon& ribbon = *window.ribbon;
    ribbon.ApplyLook(LookStyleOf(ID_VIEW_APPLOOK_OFF_2007_BLUE, 0));
    window.ShowPage(RibbonCategory::kMainFunction);
    std::vector<int> raised;
    window.frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { raised.push_back(CommandOfWxId(event.GetId())); });
    wxRibbonBar* bar = ribbon.Bar();
    wxWindow* theme = nullptr;
    for (wxWindow* child : bar->GetChildren()) {
      if (child->GetLabel() == wxString::FromUTF8(language.theme)) theme = child;
    }
    ASSERT_NE(theme, nullptr) << "a button of the tab row named " << language.theme;
    const wxRect themeRect = theme->GetRect();
    for (std::size_t page = 0; page < bar->GetPageCount(); ++page) {
      EXPECT_LT(vela_test::RibbonBarInside::TabRect(bar, page).GetRight(), themeRect.GetLeft()) << "tab " << page;
    }
    const wxRect help = vela_test::RibbonBarInside::HelpButtonRect(bar);
    EXPECT_LT(themeRect.GetRight(), help.GetLeft()) << "left of the ?";
    EXPECT_GE(themeRect.GetBottom(), help.GetBottom());
    EXPECT_LE(themeRect.GetTop(), help.GetTop());
    const wxImage row = window.Grab();
    row.GetSubImage(wxRect(0, 0, row.GetWidth(), themeRect.GetBottom() + 1))
        .SaveFile(wxString::Format("%s/ribbon-tab-row-%s.png", VELA_TEST_BINARY_DIR, language.name), wxBITMAP_TYPE_PNG);

    // The menu under the button: the looks, one of them marked; Windows 7 chosen with the keys.
    OpenMenus open;
    std::vector<std::pair<int, wxItemKind>> items;
    wxTimer choose;
    choose.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (open.menus.empty()) return;
      choose.Stop();
      for (const wxMenuItem* item : open.menus.back()->GetMenuItems()) {
        items.emplace_back(CommandOfWxId(item->GetId()), item->GetKind());
      }
      wxUIActionSimulator keys;
      for (std::size_t i = 0; i < items.size(); ++i) keys.Char(WXK_DOWN);
      keys.Char(WXK_RETURN);
    });
    choose.Start(100);
    RealPointer pointer;
    pointer.ClickAt(theme->GetScreenRect().GetPosition() + theme->GetSize() / 2);
    vela_test::PumpUntil([&] { return !raised.empty(); }, std::chrono::seconds(5));
    choose.Stop();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items.front().first, ID_VIEW_APPLOOK_VS_2008) << "the look a new installation starts in";
    EXPECT_EQ(items.back().first, ID_VIEW_APPLOOK_WINDOWS_7);
    for (const auto& [id, kind] : items) EXPECT_EQ(kind, wxITEM_RADIO) << id;
    EXPECT_EQ(raised, std::vector<int>{ID_VIEW_APPLOOK_WINDOWS_7});

    raised.clear();
    pointer.ClickAt(bar->ClientToScreen(help.GetPosition() + help.GetSize() / 2));
    EXPECT_EQ(raised, std::vector<int>{ID_APP_ABOUT});
    pointer.MoveTo({1500, 1100});
  }
}

// The System page's drop-downs, opened with the real pointer, offer plain
// commands, as every drop-down's commands are; the only tick is beside the
// command that is on, the language in use, with no empty box beside the others.
TEST(RibbonMenus, DropDownsOfferPlainCommandsAndTickOnlyTheOneOn) {
  RibbonWindow window(resources::Language::English);
  FrameRibbon& ribbon = *window.ribbon;
  ribbon.ApplyLook(LookStyleOf(ID_VIEW_APPLOOK_OFF_2007_BLUE, 0));
  ribbon.ApplyState(ID_LANGUAGE_ENGLISH, {true, true});
  ribbon.ApplyState(ID_LANGUAGE_CHNSIMPLE, {true, false});
  window.ShowPage(RibbonCategory::kSystem);
  struct Item {
    int id;
    wxItemKind kind;
    bool checked;
    bool operator==(const Item&) const = default;
  };
  const struct {
    int menu;
    std::vector<Item> items;
  } cases[] = {
      {ID_DEV_POWER_CTRL, {{ID_DEV_POWER_ON, wxITEM_NORMAL, false}, {ID_DEV_POWER_OFF, wxITEM_NORMAL, false}}},
      {ID_USER_MANAGEMENT,
       {{ID_BUTTON_USER_MANAGE, wxITEM_NORMAL, false},
        {ID_BUTTON_CHANGE_USER, wxITEM_NORMAL, false},
        {ID_SETTING_PASSWORD, wxITEM_NORMAL, false}}},
      {ID_SEETING_LANGUAGE, {{ID_LANGUAGE_CHNSIMPLE, wxITEM_NORMAL, false}, {ID_LANGUAGE_ENGLISH, wxITEM_CHECK, true}}},
  };
  RealPointer pointer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    const wxRect button = ribbon.ScreenRectOf(c.menu);
    ASSERT_FALSE(button.IsEmpty());
    OpenMenus open;
    std::vector<Item> items;
    wxTimer look;
    int ticksOpen = 0;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      // A tick after it opened, the menu is drawn.
      if (open.menus.empty() || ++ticksOpen < 2) return;
      look.Stop();
      for (const wxMenuItem* item : open.menus.back()->GetMenuItems()) {
        items.push_back({CommandOfWxId(item->GetId()), item->GetKind(), item->IsCheckable() && item->IsChecked()});
      }
      vela_test::GrabScreen(wxRect(button.GetPosition(), wxSize(260, 200)))
          .SaveFile(wxString::Format("%s/ribbon-drop-down-%d.png", VELA_TEST_BINARY_DIR, c.menu), wxBITMAP_TYPE_PNG);
      wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    look.Start(100);
    pointer.ClickAt(button.GetPosition() + wxPoint(button.width / 2, button.height / 3));
    EXPECT_TRUE(vela_test::PumpUntil([&] { return !items.empty() && open.menus.empty(); }))
        << "the menu opened and closed";
    look.Stop();
    EXPECT_EQ(items, c.items);
    pointer.MoveTo({1500, 1100});
  }
}

// A button whose command opened a dialog is not lit once the dialog is gone:
// the pointer left the bar for the dialog while the dialog held it.
TEST(RibbonButtons, TheButtonThatOpenedADialogIsNotLeftLit) {
  RibbonWindow window(resources::Language::English);
  FrameRibbon& ribbon = *window.ribbon;
  ribbon.ApplyLook(LookStyleOf(ID_VIEW_APPLOOK_OFF_2007_BLUE, 0));
  window.ShowPage(RibbonCategory::kMainFunction);
  RealPointer pointer;
  pointer.MoveTo({1500, 1100});
  RealPointer::Settle(std::chrono::milliseconds(200));
  wxRect button = ribbon.ScreenRectOf(ID_MODAL_SAVE);
  const wxRect inBar(button.GetPosition() - ribbon.Bar()->GetScreenPosition(), button.GetSize());
  const wxImage unlit = window.Grab().GetSubImage(inBar);
  // The dialog takes the pointer to its middle and closes.
  window.frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
    if (CommandOfWxId(event.GetId()) == ID_MODAL_SAVE) ShowDialogWorkedIn(window.frame, "Save modal");
  });
  pointer.ClickAt(button.GetPosition() + wxPoint(8, button.height / 2));
  RealPointer::Settle(std::chrono::milliseconds(300));
  const wxImage after = window.Grab();
  after.SaveFile(wxString::Format("%s/ribbon-after-dialog.png", VELA_TEST_BINARY_DIR), wxBITMAP_TYPE_PNG);
  const wxImage shown = after.GetSubImage(inBar);
  const int lit = PixelsChanged(unlit, shown);
  EXPECT_LT(lit, shown.GetWidth() * shown.GetHeight() / 50) << "pixels of \"Save modal\" still lit: " << lit;
  pointer.MoveTo({1500, 1100});
}

// The same for a drop-down's button whose menu item opened the dialog. With a
// window manager the toolkit tells the bar that the pointer entered it again
// while the menu holds the pointer; the bar then forgot the button it held
// pressed and drew it pressed for good. The menu is opened and its item
// chosen with the real pointer and keys, and that report is made while the
// menu is open.
TEST(RibbonButtons, TheDropDownWhoseItemOpenedADialogIsNotLeftLit) {
  RibbonWindow window(resources::Language::English);
  FrameRibbon& ribbon = *window.ribbon;
  ribbon.ApplyLook(LookStyleOf(ID_VIEW_APPLOOK_OFF_2007_BLUE, 0));
  window.ShowPage(RibbonCategory::kSystem);
  RealPointer pointer;
  pointer.MoveTo({1500, 1100});
  RealPointer::Settle(std::chrono::milliseconds(200));
  const wxRect button = ribbon.ScreenRectOf(ID_USER_MANAGEMENT);
  ASSERT_FALSE(button.IsEmpty());
  const wxRect inBar(button.GetPosition() - ribbon.Bar()->GetScreenPosition(), button.GetSize());
  const wxImage unlit = window.Grab().GetSubImage(inBar);
  wxWindow* buttons = wxFindWindowAtPoint(button.GetPosition() + button.GetSize() / 2);
  ASSERT_NE(dynamic_cast<wxRibbonButtonBar*>(buttons), nullptr);

  // Once the menu is open: the bar told of the pointer entering it, then the first item chosen.
  struct MenuOpened : wxEventFilter {
    std::function<void()> then;
    int FilterEvent(wxEvent& event) override {
      if (event.GetEventType() == wxEVT_MENU_OPEN && then) wxTheApp->CallAfter(std::exchange(then, nullptr));
      return Event_Skip;
    }
  } menuOpened;
  menuOpened.then = [&] {
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(buttons);
    enter.SetPosition(buttons->ScreenToClient(button.GetPosition() + wxPoint(button.width / 2, button.height)));
    buttons->GetEventHandler()->ProcessEvent(enter);
    wxUIActionSimulator keys;
    keys.Char(WXK_DOWN);
    keys.Char(WXK_RETURN);
  };
  wxEvtHandler::AddFilter(&menuOpened);
  int dialogs = 0;
  window.frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
    if (CommandOfWxId(event.GetId()) != ID_BUTTON_USER_MANAGE) return;
    ++dialogs;
    ShowDialogWorkedIn(window.frame, "User management");
  });
  pointer.ClickAt(button.GetPosition() + wxPoint(button.width / 2, button.height / 3));
  EXPECT_TRUE(vela_test::PumpUntil([&] { return dialogs == 1; })) << "the menu's first item chosen";
  wxEvtHandler::RemoveFilter(&menuOpened);
  pointer.MoveTo({1500, 1100});
  RealPointer::Settle(std::chrono::milliseconds(300));
  const wxImage after = window.Grab();
  after.SaveFile(wxString::Format("%s/ribbon-after-drop-down-dialog.png", VELA_TEST_BINARY_DIR), wxBITMAP_TYPE_PNG);
  const wxImage shown = after.GetSubImage(inBar);
  const int lit = PixelsChanged(unlit, shown);
  EXPECT_LT(lit, shown.GetWidth() * shown.GetHeight() / 50) << "pixels of \"User manage\" still lit: " << lit;
}
