// The modal viewer's list filled with thumbnails under Xvfb: one item per
// modal in the manager's order, its image the letterboxed snapshot or plain
// white. A picture of the list is kept in the build folder.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <memory>

#include "CModalManager.h"
#include "CWindowManager.h"
#include "DataFolder.h"
#include "ModalThumbnails.h"
#include "TempFolder.h"
#include "WxTestSupport.h"

namespace {

// Feeds two JPEG snapshots of extreme shapes, and one modal without a snapshot, through the
// thumbnail loaders and reads the result back from the image list, the list items and a
// screenshot. The fixture points the data folder at a temporary one, writes the snapshots, then
// registers modals whose names match the file stems. The loaders get both the list and its image
// list, and the tests check that item number and image slot stay equal.
void WriteSnapshot(const std::filesystem::path& file, long width, long height, RgbQuad colour) {
  CRasterImage picture(width, height, 24, RASTER_FORMAT_JPG);
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) picture.SetPixelColor(x, y, colour);
  }
  ASSERT_TRUE(picture.Save(file.c_str(), RASTER_FORMAT_JPG));
}

bool IsWhite(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) > 245 && image.GetGreen(x, y) > 245 && image.GetBlue(x, y) > 245;
}

class ModalThumbnails : public ::testing::Test {
 protected:
  // data_ takes its value from folder_, so folder_ has to be declared before it.
  ModalThumbnails() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  void SetUp() override {
    CreateDataFolders();
    // RgbQuad starts with blue, so 220 in third place is red, and the 200 in the next picture is
    // blue.
    WriteSnapshot(folder_ / "Modals/Group1/wide.jpg", 400, 100, RgbQuad{0, 0, 220, 0});
    WriteSnapshot(folder_ / "Modals/Group1/tall 中.jpg", 100, 400, RgbQuad{200, 0, 0, 0});
    windows_ = std::make_unique<CWindowManager>();
    modals_ = std::make_unique<CModalManager>(*windows_);
    for (const wchar_t* name : {L"wide", L"tall 中", L"no snapshot"}) modals_->AddModal(0, name, L"");
    frame_ = new wxFrame(nullptr, wxID_ANY, "Modals", wxPoint(20, 20), wxSize(640, 300));
    list_ = new wxListCtrl(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_ICON);
    // The list owns its images, so that nothing it paints outlives them.
    list_->AssignImageList(new wxImageList(160, 90, false, 0), wxIMAGE_LIST_NORMAL);
    // Borrowed pointer: the list deletes the images with itself, so images_ must not be used once
    // the frame is gone.
    images_ = list_->GetImageList(wxIMAGE_LIST_NORMAL);
    frame_->Show();
  }
  void TearDown() override {
    frame_->Destroy();
    // Destroy() only schedules a top-level window; pumping events lets the deletion happen before
    // the fixture's members go. The pointer is only compared here.
    vela_test::PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(frame_); });
  }

  TempFolder folder_;
  ScopedEnv data_;
  // Declared before modals_, which is built on it, and so destroyed after it.
  std::unique_ptr<CWindowManager> windows_;
  std::unique_ptr<CModalManager> modals_;
  wxImageList* images_ = nullptr;
  wxFrame* frame_ = nullptr;
  wxListCtrl* list_ = nullptr;
};

}  // namespace

TEST_F(ModalThumbnails, EveryModalGetsAnItemWithItsThumbnail) {
  list_->InsertItem(0, "left from before");
  // The first pass must drop the stale item, the second must replace its own three items and
  // images instead of adding to them.
  for (int pass = 0; pass < 2; ++pass) {
    LoadThumbnails(*modals_, 0, *list_, *images_);
    ASSERT_EQ(list_->GetItemCount(), 3);
    ASSERT_EQ(images_->GetImageCount(), 3);
  }
  const wxString texts[] = {"wide", wxString(L"tall 中"), "no snapshot"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list_->GetItemText(i), texts[i]);
    wxListItem item;
    item.SetId(i);
    item.SetMask(wxLIST_MASK_IMAGE);
    ASSERT_TRUE(list_->GetItem(item));
    EXPECT_EQ(item.GetImage(), i);
  }

  // 400 x 100 scaled by 0.4 gives 160 x 40, leaving 25 white rows above and below: row 10 is bar,
  // row 45 picture. The colour limits leave room for JPEG loss.
  const wxImage wide = images_->GetBitmap(0).ConvertToImage();
  ASSERT_EQ(wide.GetWidth(), 160);
  ASSERT_EQ(wide.GetHeight(), 90);
  EXPECT_TRUE(IsWhite(wide, 80, 10)) << "bars above and below";
  EXPECT_GT(wide.GetRed(80, 45), 200);
  EXPECT_LT(wide.GetBlue(80, 45), 40);
  // 100 x 400 scaled by 0.225 is about 22 x 90, centred near column 80, so column 20 is bar and
  // column 79 picture.
  const wxImage tall = images_->GetBitmap(1).ConvertToImage();
  EXPECT_TRUE(IsWhite(tall, 20, 45)) << "bars left and right";
  EXPECT_GT(tall.GetBlue(79, 45), 180);
  const wxImage none = images_->GetBitmap(2).ConvertToImage();
  EXPECT_TRUE(IsWhite(none, 80, 45));

  // On the screen: the red and the blue snapshots, each in its own place.
  ASSERT_TRUE(vela_test::SaveScreenshot(frame_, VELA_TEST_BINARY_DIR "/modal-thumbnails.png"));
  wxImage shot(VELA_TEST_BINARY_DIR "/modal-thumbnails.png", wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(shot.IsOk());
  long redX = 0, redCount = 0, blueX = 0, blueCount = 0;
  for (int y = 0; y < shot.GetHeight(); ++y) {
    for (int x = 0; x < shot.GetWidth(); ++x) {
      // Bounding the other channel too keeps white, which is high in both, out of either count.
      if (shot.GetRed(x, y) > 180 && shot.GetBlue(x, y) < 60) {
        redX += x;
        ++redCount;
      }
      if (shot.GetBlue(x, y) > 160 && shot.GetRed(x, y) < 60) {
        blueX += x;
        ++blueCount;
      }
    }
  }
  // Nine tenths of the scaled areas, 5760 of 6400 red and 1782 of 1980 blue pixels, so blurred
  // edges do not fail the test.
  ASSERT_GT(redCount, 160 * 40 * 9 / 10);
  ASSERT_GT(blueCount, 22 * 90 * 9 / 10);
  EXPECT_LT(redX / redCount, blueX / blueCount) << "the wide one comes first";
}

TEST_F(ModalThumbnails, OneMoreModalTakesTheSlotOfItsNumber) {
  const wxBitmap grey(160, 90);
  for (int i = 0; i < 2; ++i) images_->Add(grey);
  LoadModalThumbnail(*modals_, 0, L"wide", *list_, *images_);
  EXPECT_EQ(images_->GetImageCount(), 2) << "slot 0 was there: replaced";
  EXPECT_TRUE(IsWhite(images_->GetBitmap(0).ConvertToImage(), 80, 10));
  list_->InsertItem(1, "x");
  list_->InsertItem(2, "y");
  // Three items exist, so the new one is number 3; with two images present, slots 2 and 3 have to
  // be added.
  LoadModalThumbnail(*modals_, 0, L"tall 中", *list_, *images_);
  ASSERT_EQ(list_->GetItemCount(), 4);
  EXPECT_EQ(images_->GetImageCount(), 4) << "missing slots filled up to the item's number";
  EXPECT_EQ(list_->GetItemText(3), wxString(L"tall 中"));
}
