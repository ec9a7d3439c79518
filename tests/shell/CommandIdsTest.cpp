// The one way between the program's command numbers and the ids wx is given:
// every command the program hands to wx (the ribbon's, the context menus',
// the frame's, the viewers' and the panes') gets an id wx takes, no two
// commands the same, and comes back as itself; the framework's edit commands
// are wx's own; a number no id stands for fails a wx check.
#include "CommandIds.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/defs.h>

#include <map>
#include <set>

#include "CIpCamViewer.h"
#include "CModalViewer.h"
#include "COutputWnd.h"
#include "CPropertiesWnd.h"
#include "CVideoViewer.h"
#include "FrameCommandIds.h"
#include "IpCamViewerLogic.h"
#include "RibbonLayoutReader.h"
#include "WxTestSupport.h"
#include "resources/ContextMenus.h"

using namespace frame_ids;

namespace {

void AddRibbonCommands(const std::vector<RibbonElement>& elements, std::set<int>& commands) {
  for (const RibbonElement& element : elements) {
    if (element.id >= 0) commands.insert(element.id);
    // A gallery's items are its pictures, counted by place.
    if (element.kind != RibbonElementKind::kGallery) AddRibbonCommands(element.items, commands);
  }
}

void AddMenuCommands(std::span<const resources::MenuItem> items, std::set<int>& commands) {
  for (const resources::MenuItem& item : items) {
    if (item.IsSeparator()) continue;
    if (item.items.empty()) {
      commands.insert(static_cast<int>(item.id));
    } else {
      AddMenuCommands(item.items, commands);
    }
  }
}

}  // namespace

TEST(CommandIds, EveryCommandOfTheProgramHasAnIdWxTakesAndComesBack) {
  std::set<int> commands;
  const RibbonLayout& ribbon = ProgramRibbonLayout();
  AddRibbonCommands(ribbon.tabRow, commands);
  for (const RibbonCategoryLayout& category : ribbon.categories) {
    for (const RibbonPanelLayout& panel : category.panels) AddRibbonCommands(panel.elements, commands);
  }
  AddMenuCommands(resources::ContextMenu339(), commands);
  AddMenuCommands(resources::ContextMenu119(), commands);
  AddMenuCommands(resources::OutputListMenu(), commands);
  for (int command : {ID_WINDOW_MANAGER,
                      ID_APP_ABOUT,
                      ID_SERVER_ADDRESS,
                      ID_SUBFRAME_SETTING,
                      ID_STOP_OSD_UNUSED,
                      int{CVideoViewer::ID_REFRESH},
                      int{CVideoViewer::ID_TREE_MODE},
                      int{CVideoViewer::ID_LIST_MODE},
                      int{CVideoViewer::ID_ICON_MODE},
                      int{CVideoViewer::ID_IMAGE_PREVIEW},
                      int{CVideoViewer::ID_IMAGE_ATTRIBUTE},
                      int{CVideoViewer::ID_DELETE_COMBINED},
                      int{CModalViewer::ID_TREE_MODE},
                      int{CModalViewer::ID_LIST_MODE},
                      int{CModalViewer::ID_REFRESH},
                      int{CModalViewer::ID_SELECT_ALL},
                      int{CModalViewer::ID_DELETE},
                      int{CModalViewer::ID_ROUND_TIME},
                      int{CModalViewer::ID_ROUND},
                      int{CModalViewer::ID_EDIT_GROUP},
                      int{CModalViewer::ID_ADD_GROUP},
                      int{CModalViewer::ID_DELETE_GROUP},
                      int{CIpCamViewer::ID_ADD},
                      int{CIpCamViewer::ID_DELETE},
                      int{CIpCamViewer::ID_FIND},
                      int{CIpCamViewer::ID_EDIT},
                      int{CIpCamViewer::ID_PREVIEW},
                      int{CPropertiesWnd::ID_SORT},
                      int{CPropertiesWnd::ID_UNDO},
                      int{CPropertiesWnd::ID_SAVE},
                      int{CPropertiesWnd::ID_EXPAND},
                      int{COutputList::ID_EDIT_COPY},
                      int{COutputList::ID_COPY_ALL},
                      int{COutputList::ID_EDIT_CLEAR},
                      int{COutputList::ID_VIEW_OUTPUTWND}}) {
    commands.insert(command);
  }
  for (int move = IpCamViewerLogic::kFirstMoveCommand; move <= IpCamViewerLogic::kLastMoveCommand; ++move) {
    commands.insert(move);
  }
  ASSERT_GT(commands.size(), 100u);

  std::map<int, int> commandOfId;
  for (int command : commands) {
    const int id = WxIdOfCommand(command);
    EXPECT_TRUE(IsIdWxTakes(id)) << command << " becomes " << id;
    EXPECT_EQ(CommandOfWxId(id), command);
    const auto [known, fresh] = commandOfId.emplace(id, command);
    EXPECT_TRUE(fresh) << command << " and " << known->second << " would share the wx id " << id;
  }
}

TEST(CommandIds, EditCommandsAreWxsOwnAndANumberWithoutAnIdFailsACheck) {
  const struct {
    int command;
    int wxId;
  } stock[] = {{57632, wxID_CLEAR}, {57634, wxID_COPY}, {57635, wxID_CUT}, {57637, wxID_PASTE}, {57664, wxID_ABOUT}};
  for (const auto& entry : stock) {
    EXPECT_EQ(WxIdOfCommand(entry.command), entry.wxId) << entry.command;
    EXPECT_EQ(CommandOfWxId(entry.wxId), entry.command) << entry.command;
  }
  // The ends of the block of commands moved below wx's limit.
  EXPECT_EQ(WxIdOfCommand(0x8000), 0x6000);
  EXPECT_EQ(WxIdOfCommand(0x9ffe), 0x7ffe);
  // Ids of wx's own and those of no command.
  EXPECT_EQ(CommandOfWxId(wxID_OK), wxID_OK);
  EXPECT_EQ(CommandOfWxId(wxID_ANY), 0);
  EXPECT_EQ(CommandOfWxId(0x7fff), 0);

  const wxAssertHandler_t previous = wxSetAssertHandler(&vela_test::FailOnWxAssert);
  // Past the block; inside the block's ids, which would come back as other
  // commands; a stock id, which would come back as an edit command.
  for (int number : {0x9fff, 0xE000, 0x6000, 0x7ffe, int{wxID_COPY}, 0, -5}) {
    SCOPED_TRACE(number);
    int id = 0;
    EXPECT_NONFATAL_FAILURE(id = WxIdOfCommand(number), "has no wx id");
    EXPECT_EQ(id, wxID_NONE);
  }
  wxSetAssertHandler(previous);
}
