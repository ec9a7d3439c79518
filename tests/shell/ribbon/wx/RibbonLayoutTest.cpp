// The ribbon description compiled into the program: every command of the
// frame under its identifier, each label in both languages, and texts that
// are not a description refused.
#include "RibbonLayoutReader.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <map>
#include <set>

#include "FrameCommandIds.h"

using namespace frame_ids;

namespace {

// Indexes the description by identifier, so that the test can look at single elements. The map
// holds pointers, not copies, so what AllElements points at must outlive it. If an identifier
// stood twice, the later element would silently replace the earlier, so this map cannot show
// duplicates; the multiset in the test below does that.
std::map<int, const RibbonElement*> ElementsById(const RibbonLayout& layout) {
  std::map<int, const RibbonElement*> byId;
  for (const RibbonElement* element : AllElements(layout)) {
    // Elements with a negative identifier and those of kind kItem get no entry, so looking one of
    // them up with at() throws.
    if (element->id >= 0 && element->kind != RibbonElementKind::kItem) byId[element->id] = element;
  }
  return byId;
}

}  // namespace

// Gathers the identifiers in a multiset, then checks it both ways: nothing gathered stands twice,
// and everything required is there. Single elements and the tab row are spot-checked after that.
TEST(RibbonDescription, NamesEveryCommandOnceInBothLanguages) {
  // Keeps wxWidgets initialised until the test ends; declared first, it is destroyed after the
  // other locals.
  wxInitializer wx;
  const RibbonLayout& layout = ProgramRibbonLayout();
  // An assertion that stops the test, because the loop below indexes five categories without a
  // bounds check.
  ASSERT_EQ(layout.categories.size(), 5u);
  const struct {
    const wchar_t* english;
    const wchar_t* chinese;
  } categories[] = {{L"Main function", L"主功能"},
                    {L"Background manage", L"背景管理"},
                    {L"Subtitle manage", L"字幕管理"},
                    {L"Maintenance", L"维护"},
                    {L"System", L"系统"}};
  // Position matters as well as wording: the window tests take the page at index i for the
  // RibbonCategory of value i + 1.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(layout.categories[i].label.english, categories[i].english);
    EXPECT_EQ(layout.categories[i].label.chinese, categories[i].chinese);
  }

  // Each identifier stands once among the commands (a gallery's pictures are counted by place).
  std::multiset<int> ids;
  // The labels are checked before the filter, so elements that are not counted must still be named
  // in both languages.
  for (const RibbonElement* element : AllElements(layout)) {
    EXPECT_FALSE(element->label.english.empty());
    EXPECT_FALSE(element->label.chinese.empty());
    if (element->id >= 0 && element->kind != RibbonElementKind::kItem) ids.insert(element->id);
  }
  // The items of menus in the panels are added here from their menu. They are inserted without a
  // check of the sign, so two items with the same negative identifier would fail as duplicates.
  for (const RibbonCategoryLayout& category : layout.categories) {
    for (const RibbonPanelLayout& panel : category.panels) {
      for (const RibbonElement& element : panel.elements) {
        if (element.kind != RibbonElementKind::kMenu) continue;
        for (const RibbonElement& item : element.items) ids.insert(item.id);
      }
    }
  }
  // Finds duplicates only. With 7, 7 and 9 gathered, 7 is visited twice and reported twice with a
  // count of 2, while 9 passes.
  for (int id : ids) EXPECT_EQ(ids.count(id), 1u) << id;

  // The commands that may not disappear from the description. One that is in the description but
  // not listed here passes unnoticed, so a new command is guarded against removal only once it is
  // added.
  const int required[] = {ID_MODAL_REFRESH,
                          ID_MODAL_CLEAR,
                          ID_QUICK_MODAL_ROW,
                          ID_QUICK_MODAL_COL,
                          IDC_QUICK_MODAL,
                          ID_MODAL_SAVE,
                          ID_MODAL_AUTO_SAVE,
                          ID_SCREEN_GROUP1,
                          ID_SCREEN_GROUP2,
                          ID_SCREEN_GROUP3,
                          ID_SCREEN_GROUP4,
                          ID_SCREEN_MATRIX_MODE,
                          ID_CHECK_SHOW_BG_PIC,
                          ID_CHECK_SCR_SHOW_SNAPSHOT,
                          ID_CHECK_LEFT_SCREEN,
                          ID_CHECK_RIGHT_SCREEN,
                          ID_VIEW_ZOOMIN,
                          ID_VIEW_ZOOMOUT,
                          ID_BACKGROUND_BEGINEDIT,
                          ID_BACKGROUND_ENDEDIT,
                          ID_BACKGROUND_CANCEL,
                          ID_BACKGROUND_ADDPIC,
                          ID_BACKGROUND_CLEARPIC,
                          ID_TEXT_BEGINEDIT,
                          ID_TEXT_ENDEDIT,
                          ID_TEXT_IMPORT,
                          ID_TEXT_CLEAR,
                          ID_TEXT_EDITTEXT,
                          ID_TEXT_FONT,
                          ID_TEXT_FONTSIZE,
                          ID_TEXT_COLOR,
                          ID_TEXT_BACKGROUND_COLOR,
                          ID_TEXT_SCROLL_LEFT_ONTOP,
                          ID_TEXT_SCROLL_LEFT_BOTTOM,
                          ID_TEXT_SCROLL_UP,
                          ID_TEXT_BG_INC,
                          ID_TEXT_BG_DEC,
                          ID_TEXT_SCROLL_SPEED,
                          ID_SETTING_SCREEN,
                          ID_SETTING_DECODER,
                          ID_SETTING_ENCODER,
                          ID_COM_SETTING,
                          ID_CAP_DISPLAY,
                          IDC_CAP_FONT_NAME,
                          ID_CAP_COLOR,
                          ID_CAP_FONTSIZE_INC,
                          ID_CAP_FONTSIZE_DEC,
                          ID_BUTTON_TURNON_DISPLAY,
                          ID_BUTTON_TURNOFF_DISPLAY,
                          ID_SETTING_SCR_POWER,
                          ID_BUTTON_RUNTIME_INFO,
                          ID_BUTTON_DEVICE_STATUS,
                          ID_BUTTON_DEBUG,
                          ID_BUTTON_EDIT_EDID,
                          ID_DEV_CONNECT,
                          ID_DEV_DISCONNECT,
                          ID_DEV_POWER_CTRL,
                          ID_DEV_POWER_ON,
                          ID_DEV_POWER_OFF,
                          ID_USER_MANAGEMENT,
                          ID_BUTTON_USER_MANAGE,
                          ID_BUTTON_CHANGE_USER,
                          ID_SETTING_PASSWORD,
                          ID_SEETING_LANGUAGE,
                          ID_LANGUAGE_CHNSIMPLE,
                          ID_LANGUAGE_ENGLISH,
                          ID_REMOVE_ALL_SETTING};
  // A missing command shows here as a count of 0, which the loop over the gathered identifiers
  // cannot notice.
  for (int id : required) EXPECT_EQ(ids.count(id), 1u) << id;

  const std::map<int, const RibbonElement*> byId = ElementsById(layout);
  // at() throws when the identifier is absent, so the test fails here instead of going on with a
  // null pointer.
  const RibbonElement* rows = byId.at(ID_QUICK_MODAL_ROW);
  EXPECT_EQ(rows->kind, RibbonElementKind::kSpin);
  // The extra parentheses are needed: braces do not shield commas from the preprocessor, which
  // would split each pair into several macro arguments.
  EXPECT_EQ((std::pair{rows->min, rows->max}), (std::pair{1, 20}));
  EXPECT_EQ(byId.at(ID_QUICK_MODAL_COL)->max, 30);
  EXPECT_EQ(byId.at(ID_CAP_COLOR)->autoColour, 0xFF0000u);
  EXPECT_EQ(byId.at(ID_TEXT_SCROLL_SPEED)->label.chinese, L"滚动速度");
  EXPECT_EQ((std::pair{byId.at(ID_TEXT_SCROLL_SPEED)->width, byId.at(ID_TEXT_SCROLL_SPEED)->height}),
            (std::pair{64, 48}));

  // Beside the tabs: the "Theme" menu, a choice of one look (the look the
  // program starts in first, so that it can be chosen again), and "About".
  ASSERT_EQ(layout.tabRow.size(), 2u);
  // Collected in the order of the menu, so that one comparison below covers number, order and
  // repeats.
  std::vector<int> looks;
  for (const RibbonElement& item : layout.tabRow[0].items) {
    looks.push_back(item.id);
    EXPECT_EQ(item.kind, RibbonElementKind::kRadio) << item.id;
  }
  EXPECT_EQ(looks, (std::vector<int>{kDefaultLook, 215, 216, 217, 218, 219}));
  EXPECT_EQ(layout.tabRow[1].id, ID_APP_ABOUT);
}

// Each text must give a false result. The accepted text at the end guards against a reader that
// refuses everything.
TEST(RibbonDescription, TextsThatAreNoDescriptionAreRefused) {
  wxInitializer wx;
  // The faulty elements carry both labels, so that the fault named beside them is what gets them
  // refused. The button with "x1" differs from the accepted text only in its identifier.
  const char* const refused[] = {
      "",
      "<ribbon><category en=\"A\" zh=\"甲\">",                                                // not whole
      "<menu/>",                                                                              // another root
      "<ribbon><category en=\"A\"><panel en=\"P\" zh=\"乙\"/></category></ribbon>",           // a label missing
      "<ribbon><category en=\"A\" zh=\"甲\"><knob en=\"K\" zh=\"丙\"/></category></ribbon>",  // not a panel
      "<ribbon><category en=\"A\" zh=\"甲\"><panel en=\"P\" zh=\"乙\"><slider id=\"1\" en=\"S\" zh=\"丁\"/>"
      "</panel></category></ribbon>",  // an unknown element
      "<ribbon><category en=\"A\" zh=\"甲\"><panel en=\"P\" zh=\"乙\"><button id=\"x1\" en=\"B\" zh=\"戊\"/>"
      "</panel></category></ribbon>",  // an identifier that is no number
      "<ribbon><category en=\"A\" zh=\"甲\"><panel en=\"P\" zh=\"乙\"><colour id=\"1\" en=\"C\" zh=\"己\" "
      "auto=\"255,0\"/></panel></category></ribbon>",  // a colour of two parts
  };
  // Does not stop at the first failure, so every wrongly accepted text is reported, each printed
  // with its failure.
  for (const char* text : refused) EXPECT_FALSE(ParseRibbonLayout(text)) << text;

  const auto accepted = ParseRibbonLayout(
      "<ribbon><category en=\"A\" zh=\"甲\"><panel en=\"P\" zh=\"乙\"><button id=\"7\" en=\"B\" zh=\"戊\"/>"
      "</panel></category></ribbon>");
  // Must hold before the result is dereferenced below.
  ASSERT_TRUE(accepted);
  // The chained at() calls throw if the category, panel or element is missing, so the unchecked
  // indexing on the next line is reached only when all three exist.
  EXPECT_EQ(accepted->categories.at(0).panels.at(0).elements.at(0).id, 7);
  EXPECT_EQ(accepted->categories[0].panels[0].elements[0].label.In(resources::Language::Chinese), L"戊");
}
