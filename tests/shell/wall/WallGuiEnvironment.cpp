// The one wx application of WallGuiTests, and the data folder every test of
// the program shares: the window manager reads "ziv.ini" once, when it is
// first used, so the folder is set before any test runs.
#include <cstdlib>

#include "TempFolder.h"
#include "WxTestSupport.h"

namespace {

class DataFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ::setenv("VELA_DATA_DIR", folder_.Path().c_str(), 1); }

 private:
  TempFolder folder_;
};

const auto* const data = ::testing::AddGlobalTestEnvironment(new DataFolderEnvironment);
// Every wx assertion fails the test that caused it instead of opening a dialog.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("WallGuiTests"));

}  // namespace
