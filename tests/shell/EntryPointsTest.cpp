// The program's entry points as its resources list them, and the sweep's
// table held against them: an entry without its row, or a row whose entry is
// gone, fails here, before any program runs.
#include "EntryPoints.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "../program/EntrySweep.h"

namespace {

using EntryKey = std::tuple<std::string, std::string, int>;

EntryKey KeyOf(const EntryPoint& entry) { return {entry.place, entry.label, entry.command}; }

std::string Printed(const EntryKey& key) {
  return "{\"" + std::get<0>(key) + "\", \"" + std::get<1>(key) + "\", " + std::to_string(std::get<2>(key)) + "}";
}

}  // namespace

TEST(EntryPoints, EveryEntryOfEachSourceWithItsPath) {
  wxInitializer wx;
  const std::optional<RibbonLayout> ribbon = ParseRibbonLayout(R"(<ribbon>
    <tab-row>
      <menu en="Theme" zh="主题"><item id="215" en="Blue" zh="蓝"/></menu>
      <button id="57664" en="About" zh="关于"/>
    </tab-row>
    <category en="Main" zh="主">
      <panel en="Window" zh="窗">
        <button id="1" en="Refresh" zh="刷"/>
        <spin id="2" en="Row" zh="行" min="1" max="20" value="1"/>
        <button en="Nothing" zh="无"/>
      </panel>
      <panel en="System" zh="系">
        <menu id="3" en="Power" zh="电"><item id="4" en="On" zh="开"/><item id="5" en="Off" zh="关"/></menu>
        <gallery id="6" en="Speed" zh="速" width="64" height="48"><item id="0" en="Still" zh="静"/><item id="1" en="Fast" zh="快"/></gallery>
      </panel>
    </category>
  </ribbon>)");
  ASSERT_TRUE(ribbon);
  static constexpr resources::MenuItem kSub[] = {{11, L"One", L"一", {}}};
  // A separator is no entry; a shortcut after a tab is one of its own.
  static constexpr resources::MenuItem kPopup[] = {
      {0, L"Template", L"模板", kSub}, {0, L"", L"", {}}, {12, L"Clear(&R)\tCtrl+R", L"清(&R)\tCtrl+R", {}}};
  static constexpr resources::MenuItem kMenu[] = {{0, L"Screen menu", L"屏", kPopup}};
  const std::span<const resources::MenuItem> menus[] = {kMenu};
  constexpr DrawViewKeyBinding kKeys[] = {{DrawViewKey::kDelete, 127, false, "Delete"}};
  // A title-bar button by its hint, any other gesture by its name.
  constexpr DrawViewGestureBinding kGestures[] = {
      {DrawViewGesture::kEnlarge, HStrokeWindow::kEnlarge, 309, ""},
      {DrawViewGesture::kSwapSources, -1, 0, "Right drag"},
  };
  // Labels from the string table (103 "Video input source", 105 "Group management",
  // 311 "Undo", 32837 "Round time") and from the viewers' own texts; every row of tools.
  constexpr ViewerTool kSourceTools[] = {{31, ViewerToolKind::kRadio, 0, ViewerText::kTree},
                                         {32, ViewerToolKind::kRadio, 0, ViewerText::kList}};
  constexpr ViewerTool kModalTools[] = {{33, ViewerToolKind::kRoundTime, 32837, ViewerText::kAdd, 1},
                                        {34, ViewerToolKind::kCheck, 0, ViewerText::kFind, 2}};
  constexpr ViewerTool kPaneTools[] = {{35, ViewerToolKind::kButton, 311, ViewerText::kAdd, 0, 154, "wxART_UNDO"}};
  constexpr ViewerGesture kSourceGestures[] = {{ItemGesture::kDoubleClick, ItemView::kList},
                                               {ItemGesture::kDrag, ItemView::kTree}};
  const OutlookBarPage pages[] = {{407, 103, kSourceTools, kSourceGestures}, {408, 105, kModalTools, {}}};

  // A menu's button and an element without a command are no entries of their own.
  const std::vector<EntryPoint> expected = {
      {"Beside the tabs", "Theme > Blue", 215},
      {"Beside the tabs", "About", 57664},
      {"Ribbon: Main > Window", "Refresh", 1},
      {"Ribbon: Main > Window", "Row", 2},
      {"Ribbon: Main > System", "Power > On", 4},
      {"Ribbon: Main > System", "Power > Off", 5},
      {"Ribbon: Main > System", "Speed > Still", 0},
      {"Ribbon: Main > System", "Speed > Fast", 1},
      {"Menu: Screen menu", "Template > One", 11},
      {"Menu: Screen menu", "Clear(&R)", 12},
      {"Keys: Screen menu", "Ctrl+R", 12},
      {"Keys: wall view", "Delete", 0},
      {"Mouse: wall view", "Title bar > Enlarge", 0},
      {"Mouse: wall view", "Right drag", 0},
      {"Outlook bar", "Video input source", 407},
      {"Outlook bar", "Group management", 408},
      {"Tools: Video input source", "Tree", 31},
      {"Tools: Video input source", "List", 32},
      {"Tools: Group management", "Round time", 33},
      {"Tools: Group management", "Find", 34},
      {"Tools: Attribute", "Undo", 35},
      {"Double click: Video input source", "list item", 0},
      {"Drag: Video input source to the wall", "tree item", 0},
  };
  EXPECT_EQ(EntryPointsOf(*ribbon, menus, kKeys, kGestures, pages, kPaneTools), expected);
}

TEST(EntryPoints, TheSweepHoldsOneRowPerEntryOfTheProgram) {
  wxInitializer wx;
  const std::vector<EntryPoint> entries = ProgramEntryPoints();
  std::set<EntryKey> inventory;
  for (const EntryPoint& entry : entries) {
    EXPECT_TRUE(inventory.insert(KeyOf(entry)).second) << "listed twice: " << Printed(KeyOf(entry));
  }
  // The wall, the ribbon and the menus are all there.
  EXPECT_GT(entries.size(), 100u);

  std::map<EntryKey, const entry_sweep::Row*> rows;
  std::map<entry_sweep::Sweep, int> counts;
  for (const entry_sweep::Row& row : entry_sweep::Rows()) {
    const EntryKey key{row.place, row.label, row.command};
    EXPECT_TRUE(rows.emplace(key, &row).second) << "two rows for " << Printed(key);
    EXPECT_TRUE(inventory.count(key)) << "a row without its entry: " << Printed(key);
    ++counts[row.sweep];
    // A row swept here checks something; any other says where or why.
    if (row.sweep == entry_sweep::Sweep::kHere) {
      EXPECT_NE(row.effect, entry_sweep::Effect::kNone) << Printed(key);
    } else {
      EXPECT_STRNE(row.note, "") << Printed(key);
    }
  }
  for (const EntryKey& key : inventory) EXPECT_TRUE(rows.count(key)) << "an entry without its row: " << Printed(key);

  std::printf("%zu entries: %d swept here, %d elsewhere, %d with nothing to do here, %d not swept yet\n",
              entries.size(), counts[entry_sweep::Sweep::kHere], counts[entry_sweep::Sweep::kElsewhere],
              counts[entry_sweep::Sweep::kNothingToDo], counts[entry_sweep::Sweep::kNotYet]);
}
