// A display without GLX (Xvfb -extension GLX): no presenter and no wx
// assertion; the owner keeps its own drawing.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "GLFramePresenter.h"
#include "WxTestSupport.h"

namespace {

TEST(NoGlx, ThePresenterIsNotMadeAndNothingAsserts) {
  if (GLFramePresenter::DisplayHasGlx()) GTEST_SKIP() << "this display has GLX";
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "no GLX");
  wxPanel* owner = new wxPanel(frame);
  frame->Show();
  GLFramePresenter presenter;
  EXPECT_FALSE(presenter.Create(owner, 640, 360));
  EXPECT_FALSE(presenter.IsReady());
  EXPECT_EQ(presenter.Canvas(), nullptr);
  EXPECT_FALSE(presenter.UpdateWindowSize(320, 200));
  const std::uint8_t bits[16] = {};
  EXPECT_FALSE(presenter.DrawFrame(bits, sizeof bits, 2, 2, {0, 0, 2, 2}, 0, false));
  EXPECT_EQ(owner->GetChildren().GetCount(), 0u);
  frame->Destroy();
}

}  // namespace
