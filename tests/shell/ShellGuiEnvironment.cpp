// The one wx application of ShellGuiTests; a second would start wx twice.
#include "WxTestSupport.h"

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("ShellGuiTests"));

}  // namespace
