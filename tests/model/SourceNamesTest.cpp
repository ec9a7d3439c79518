// Names and sizes of sources as the card manager tells them from what it
// loaded of the simulated controller: input labels by card type, the name
// and picture size of every kind of source, port codes that point anywhere,
// and windows snapped on a cloud screen to an encoder's picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "CIpCamManager.h"
#include "CWindowManager.h"
#include "CardsOnController.h"
#include "GlobalHelpers.h"
#include "HStrokeWindow.h"
#include "SimCameras.h"

using namespace vela::test;

namespace {

class SourceNames : public CardsOnController {
 protected:
  void TearDown() override {
    SetFrameInputCounts(0, 0);
    CardsOnController::TearDown();
  }

  // Gives the sub-card (numbered from 1) its types, making it when absent.
  void SetCardTypes(int frame, int card, int sub, int type, int type2 = 0) {
    ChangeVideo([&](SimVideo& video) {
      if (!FindSimSubCard(video, frame, card, sub)) AddSimPort(video, frame, card, sub, 1, Json::Value());
      Json::Value& subCard = *FindSimSubCard(video, frame, card, sub);
      subCard["CardType"] = type;
      subCard["CardType2"] = type2;
    });
  }
  void SetPortMode(int frame, int card, int sub, int port, int mode) {
    ChangeVideo([&](SimVideo& video) { (*FindSimPort(video, frame, card, sub, port))["VideoMode"] = mode; });
  }
  void AddCv(int id, int rows, int cols, const std::string& name, int firstPort) {
    ChangeVideo([&](SimVideo& video) {
      Json::Value cv(Json::objectValue);
      cv["CVRows"] = rows;
      cv["CVCols"] = cols;
      cv["CVId"] = id;
      cv["Name"] = name;
      Json::Value member(Json::objectValue);
      member["Port"] = firstPort;
      cv["Ports"].append(member);
      video.cvSettings.append(cv);
    });
  }
};

TEST_F(SourceNames, InputLabelsFollowTheCardType) {
  struct Slot {
    int card, type;  // card from 1
  };
  const Slot slots[] = {{1, 1}, {2, 6}, {3, 5}, {4, 7}, {9, 9}, {10, 21}, {11, 3}, {12, 2}};
  for (const Slot& slot : slots) {
    SetCardTypes(1, slot.card, 1, slot.type);
    SetCardTypes(1, slot.card, 2, slot.type);
  }
  cards.ReloadVideoTree();
  // Slots 0-3 and 8-11 hold inputs, numbered I0-I7 across both halves.
  SetFrameInputCounts(4, 4);
  struct Case {
    int card, sub, port;  // from 0
    const wchar_t* name;
  };
  const Case cases[] = {
      {0, 1, 3, L"I0_7"},      // HDMI: port + sub-card x 4
      {0, 0, 0, L"I0_0"},      //
      {1, 0, 3, L"I1_2"},      // SDI: in pairs the other way round
      {1, 1, 0, L"I1_5"},      //
      {2, 0, 0, L"I2_1"},      // VGA, like SDI
      {3, 1, 2, L"I3_6"},      // IP decoder, like HDMI
      {8, 0, 0, L"I4_0"},      // UHD: (sub-card + port) x 2
      {8, 1, 0, L"I4_2"},      //
      {9, 0, 1, L"I5_2"},      // 4K decoder, like UHD
      {10, 0, 13, L"I6_1_5"},  // BNC: bank of eight, then the port in it
      {10, 1, 2, L"I6_4_2"},   //
      {11, 0, 0, L"I7_0_0"},   // DVI, like BNC
      {12, 0, 5, L"O4_0_5"},   // an empty slot of the output half
      {40, 0, 0, L"O32_0_0"},  // outside the tree: no type
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cards.GetPortName(0, c.card, c.sub, c.port), c.name) << c.card << "/" << c.sub << "/" << c.port;
  }
  EXPECT_TRUE(cards.IsQuadInputCard(0, 3, 1));
  EXPECT_FALSE(cards.IsQuadInputCard(0, 10, 0));
  EXPECT_TRUE(cards.IsUhdCard(0, 9, 0));
  EXPECT_EQ(cards.GetCardType(0, 99, 0), -1);
  EXPECT_EQ(cards.GetCardType2(0, 0, 2), -1);

  EXPECT_EQ(FormatPortLabel(0, 9, 1, 2), L"I5:Port6");
  struct Label {
    int type;
    const wchar_t* text;
  };
  for (const Label& label : {Label{15, L"(No card)"}, Label{1, L"HDMI Card"}, Label{21, L"4KDec Card"},
                             Label{8, L"No Card Card"}, Label{-4, L" Card"}}) {
    EXPECT_EQ(FormatCardLabel(label.type), label.text) << label.type;
  }
}

TEST_F(SourceNames, EveryKindOfSourceHasItsNameAndPictureSize) {
  const int hdmi = InputId(1, 1, 1, 1), vga = InputId(1, 1, 1, 2), dvi = InputId(1, 1, 1, 3);
  const int uhd = InputId(1, 1, 2, 1);
  SetPortMode(1, 1, 1, 1, 23);
  SetPortMode(1, 1, 1, 3, 77);  // no mode of the table
  // The simulator's CV is 1 x 2 over the HDMI input.
  AddCv(0x37000002, 1, 1, "Other top bits", vga);
  AddCv(0x08000003, 2, 3, "No first record", static_cast<int>(PackPortSlot({0, 0, 1, 0})));
  AddCv(0x08000004, 1, 1, "Unknown mode", dvi);
  AddCv(0x08000005, 0, 2, "No rows", hdmi);
  AddCv(0x08000006, 3000000, 1, "Too tall", hdmi);
  SetActiveSources({ActiveSource("HDMI", "HDMI 1", hdmi, 23), ActiveSource("SDI", "SDI 1", 0x0C000000 | hdmi, 23),
                    ActiveSource("VGA", "VGA 1", vga, 44), ActiveSource("DVI", "DVI 1", dvi, 22),
                    ActiveSource("UHD", "UHD 1", uhd, 41), ActiveSource("Desktop", "Desktop", 0x10000001, 44),
                    ActiveSource("Window", "Browser", 0x24000007, 44)});
  sim.WithState([](SimState& state) {
    Json::Value camera(Json::objectValue);
    for (const char* member : {"TransferMode", "AuxWidth", "AuxHeight", "AuthMode"}) camera[member] = 0;
    for (const char* member : {"Url", "AuxUrl", "AuthName", "AuthPwd"}) camera[member] = "";
    camera["Group"] = kDefaultCameraGroup;
    camera["Name"] = "Gate";
    camera["Id"] = 0x1C00ABCD;
    camera["Width"] = 704;
    camera["Height"] = 576;
    state.Part<SimCameras>().cameras.push_back(camera);
    return 0;
  });
  cards.ReloadVideoTree();
  bool inputs, others;
  cards.LoadActiveVideo(inputs, others);
  TheIpCamManager().LoadAll();

  struct Case {
    const char* what;
    SOURCE_ID id;
    bool known;
    std::wstring name;
    int width, height, cardSource;
  };
  const Case cases[] = {
      {"input", static_cast<SOURCE_ID>(hdmi), true, L"F1-HDMI 1", 1920, 1080, 1},
      {"input of the second input kind", 0x0C000000u | hdmi, true, L"F1-HDMI 1", 1920, 1080, 1},  // same slot
      {"input without signal", static_cast<SOURCE_ID>(vga), false},
      {"input whose port mode is no mode", static_cast<SOURCE_ID>(dvi), false},
      {"input not active", static_cast<SOURCE_ID>(InputId(1, 2, 1, 1)), false},
      {"input of a second sub-card", static_cast<SOURCE_ID>(uhd), false},
      {"CV by its low 24 bits", 0x08000001, true, L"Combined 1", 3840, 1080, 1},
      {"CV whose id has other top bits", 0x08000002, true, L"Other top bits", 1360, 768, 1},
      {"CV without a first record", 0x08000003, true, L"No first record", 3840, 1440, 1},
      {"CV over an unknown mode", 0x08000004, false},
      {"CV without rows", 0x08000005, false},
      {"CV too large for a size", 0x08000006, false},
      {"CV unknown", 0x08000099, false},
      {"camera", 0x1C00ABCD, true, L"Gate", 704, 576, 0},
      {"camera unknown", 0x2000ABCD, false, L"", 0, 0, 0},
      {"active source", 0x10000001, true, L"Desktop", 1280, 720, 1},
      {"active source of the third kind", 0x24000007, true, L"Browser", 1280, 720, 1},
      {"active source unknown", 0x14000099, true, L"", 1280, 720, 1},
      {"group node", 0x04000001, false},
      {"kind of no source", 0x18000001, false},
      {"top kind", 0xFC000001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring name = L"kept";
    int width = -1, height = -1, cardSource = -1;
    ASSERT_EQ(cards.GetVideoName(c.id, name, width, height, cardSource), c.known);
    if (c.known) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
      EXPECT_EQ(cardSource, c.cardSource);
    } else {
      EXPECT_EQ(name, L"kept");
      EXPECT_EQ(width, -1);
    }
  }
  EXPECT_EQ(cards.GetActiveVideoMode(static_cast<SOURCE_ID>(hdmi)), 23);
  EXPECT_EQ(cards.GetActiveVideoMode(0x14000099), 44);
  std::vector<S_ACTIVE_VIDEO> desktops;
  cards.GetActiveVideosOfType(desktops, L"Desktop");
  ASSERT_EQ(desktops.size(), 1u);
  EXPECT_EQ(desktops[0].Id, 0x10000001);
}

TEST_F(SourceNames, PortCodesThatPointOutsideTheTreeFindNoRecord) {
  cards.ReloadVideoTree();
  struct Case {
    SOURCE_ID code;
    bool found;
  };
  const Case cases[] = {
      {PackPortSlot({0, 0, 0, 0}), true},
      {PackPortSlot({0, 15, 0, 15}), true},
      {0x0C000000u | PackPortSlot({0, 1, 0, 2}), true},
      {PackPortSlot({0, 0, 0, 16}), false},  // a BNC card's ports past the sub-card's records
      {PackPortSlot({0, 0, 0, 31}), false},
      {PackPortSlot({0, 0, 1, 0}), false},
      {PackPortSlot({0, 0, 7, 0}), false},
      {PackPortSlot({1, 0, 0, 0}), false},
      {PackPortSlot({3, 0, 0, 0}), false},
      {PackPortSlot({0, 16, 0, 0}), false},
      {PackPortSlot({0, 63, 0, 0}), false},
      {0xFFFFFFFFu, false},
  };
  for (const Case& c : cases) {
    S_VIDEO_PARAM record{};
    record.Id = -7;
    EXPECT_EQ(cards.GetPortRecord(c.code, record), c.found) << std::hex << c.code;
    if (!c.found) {
      EXPECT_EQ(record.Id, -7);
    }
  }
  S_VIDEO_PARAM vga;
  ASSERT_TRUE(cards.GetPortRecord(static_cast<SOURCE_ID>(InputId(1, 1, 1, 2)), vga));
  EXPECT_EQ(vga.Id, InputId(1, 1, 1, 2));
}

TEST_F(SourceNames, CloudWindowsSnapToTheEncodersPicture) {
  sim.WithState([](SimState& state) {
    Json::Value& encoders = state.Part<SimIpCodecs>().encoders;
    encoders[0]["Mode"] = 22;  // 1920 x 1080
    encoders[1]["Mode"] = 57;  // no mode of the table
    return 0;
  });
  TheCardManager().LoadIpEncoders();
  CWindowManager wm;
  ShapeList cloud;
  cloud.push_back(std::make_unique<HStrokeWindow>());
  cloud.back()->m_nWindowId = 1;
  cloud.back()->m_bSelected = 1;

  struct Case {
    ShapeRect dragged;
    bool keepSize, fine;
    ShapeRect snapped;
  };
  const Case cases[] = {
      {{30, 20, 1000, 600}, true, false, {0, 0, 970, 580}},           // left and top edges pulled to the cell's
      {{30, 20, 1000, 600}, true, true, {30, 20, 1000, 600}},         // 30 units off is too far for a fine snap
      {{3, 2, 1000, 600}, true, true, {0, 0, 997, 598}},              // 3 is not
      {{10, 10, 1900, 1070}, false, false, {0, 0, 1920, 1080}},       // nearly the cell: the whole cell
      {{10, 10, 1900, 1070}, false, true, {10, 10, 1900, 1070}},      //
      {{900, 500, 1890, 1060}, true, false, {930, 520, 1920, 1080}},  // right and bottom edges pulled, size kept
  };
  for (const Case& c : cases) {
    ShapeRect out;
    ASSERT_TRUE(wm.SnapWindowRect(0, cloud, c.dragged.left, c.dragged.top, c.dragged.right, c.dragged.bottom, out, 1,
                                  c.keepSize, c.fine));
    EXPECT_EQ(out, c.snapped) << c.dragged.left << "," << c.dragged.top << " fine " << c.fine;
    EXPECT_EQ(cloud.back()->m_rcReal, c.snapped);
  }

  // No encoder, an encoder without a size, or no such window: nothing changes.
  const ShapeRect before = cloud.back()->m_rcReal;
  ShapeRect out{1, 2, 3, 4};
  for (int encoder : {1, 2, -1, INT_MAX}) {
    EXPECT_FALSE(wm.SnapWindowRect(encoder, cloud, 30, 20, 1000, 600, out, 1, true, false)) << encoder;
  }
  EXPECT_FALSE(wm.SnapWindowRect(0, cloud, 30, 20, 1000, 600, out, 2, true, false));
  EXPECT_EQ(out, (ShapeRect{1, 2, 3, 4}));
  EXPECT_EQ(cloud.back()->m_rcReal, before);
  // A number below 0 is the first selected window.
  EXPECT_TRUE(wm.SnapWindowRect(0, cloud, 30, 20, 1000, 600, out, -1, true, false));
}

}  // namespace
