// The one wx application of ControlsGuiTests; a second would start wx twice.
#include "WxTestSupport.h"

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("ControlsGuiTests"));

}  // namespace
