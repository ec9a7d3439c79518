// The frame's one table of commands: an identifier handled twice stops the
// program where the table is made, whoever adds it second.
#include "CommandTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "CommandsOnController.h"
#include "FrameCommandIds.h"

using namespace frame_ids;

namespace {

TEST(CommandTable, RunsTheHandlerOfAnIdentifierAndRefusesASecond) {
  CommandTable table;
  int first = 0;
  table.Add(7, [&] { ++first; });
  table.Add(3, [] {});
  EXPECT_TRUE(table.Run(7));
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(table.Run(8)) << "no handler";
  EXPECT_EQ(table.Ids(), (std::vector<int>{3, 7}));
  try {
    table.Add(7, [] {});
    ADD_FAILURE() << "a second handler of 7 was taken";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("7"), std::string::npos) << error.what();
  }
  table.Run(7);
  EXPECT_EQ(first, 2) << "the first handler stays";
}

class CommandTableOfTheFrame : public CommandsOnController {};

// The wall commands added to a table that already handles one of their
// identifiers, as the frame's would if it kept a command of theirs.
TEST_F(CommandTableOfTheFrame, AWallCommandTheFrameHandlesTooStopsTheTable) {
  for (int id : {ID_MODAL_REFRESH, ID_TEXT_FONT, ID_SETTING_PASSWORD}) {
    SCOPED_TRACE(id);
    CommandTable table;
    table.Add(id, [] {});
    EXPECT_THROW(commands().AddTo(table), std::logic_error);
  }
  EXPECT_THROW(commands().AddTo(table_), std::logic_error) << "added twice";
}

}  // namespace
