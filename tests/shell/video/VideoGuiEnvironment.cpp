// The one wx application of VideoGuiTests; every wx assertion fails the test
// that caused it instead of opening a dialog.
#include <gtest/gtest.h>
#include <wx/debug.h>

#include "WxTestSupport.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
  ADD_FAILURE() << "wx assertion " << condition << " in " << function << " (" << file << ":" << line
                << "): " << message;
}

class VideoGuiEnvironment : public vela_test::WxEnvironment {
 public:
  VideoGuiEnvironment() : WxEnvironment("VideoGuiTests") {}
  void SetUp() override {
    wxSetAssertHandler(&FailOnAssert);
    WxEnvironment::SetUp();
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new VideoGuiEnvironment);

}  // namespace
