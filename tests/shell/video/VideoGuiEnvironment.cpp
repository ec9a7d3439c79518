// The one wx application of VideoGuiTests; every wx assertion fails the test
// that caused it instead of opening a dialog.
#include <gtest/gtest.h>

#include "WxTestSupport.h"

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new vela_test::WxEnvironment("VideoGuiTests"));

}  // namespace
