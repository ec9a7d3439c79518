// The one wx application of ViewersGuiTests; a second would start wx twice.
#include "WxTestSupport.h"

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("ViewersGuiTests"));

}  // namespace
