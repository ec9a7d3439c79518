// The card inputs in the video-source tree's order, as the card manager loaded
// them from the simulated controller: the ports each card type has, the second
// module before the first, and the slots in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardInputs.h"
#include "CardsOnController.h"

using namespace vela::test;

namespace {

// Rebuilds the simulated controller's frames, lets the card manager reload its tree from them, and
// compares the listed card inputs with the expected ports. OnlyCard fills one slot with 16 named
// ports and sets the sub-card's two types; PortsListed then unpacks each listed code and checks
// the name and slot against it. Each change to the controller has to be followed by a reload,
// because the listing takes the card manager and not the controller.
class CardInputs : public CardsOnController {
 protected:
  // One card in slot `card` (from 1) of frame 1: its two types and 16 named ports.
  void OnlyCard(int card, int type, int type2) {
    ChangeVideo([&](SimVideo& video) {
      video.frames = Json::Value(Json::arrayValue);
      for (int port = 1; port <= 16; ++port) {
        Json::Value settings(Json::objectValue);
        // The controller counts ports from 1 and the unpacked slot from 0: port 9 is named P8,
        // which PortsListed expects for index 8.
        settings["Name"] = "P" + std::to_string(port - 1);
        AddSimPort(video, 1, card, 1, port, settings);
      }
      // The frames were emptied above, so the sub-card can be found only once the loop has added
      // its ports.
      Json::Value& subCard = *FindSimSubCard(video, 1, card, 1);
      subCard["CardType"] = type;
      subCard["CardType2"] = type2;
    });
    cards.ReloadVideoTree();
  }

  // The port indexes listed, each checked against its name and slot.
  std::vector<int> PortsListed(int card) {
    std::vector<int> indexes;
    for (const CardInputPort& port : CardInputsInTreeOrder(cards)) {
      const PortSlot slot = UnpackPortSlot(port.code);
      EXPECT_EQ(slot.card, card - 1);
      EXPECT_EQ(port.name, L"P" + std::to_wstring(slot.port));
      indexes.push_back(slot.port);
    }
    return indexes;
  }
};

TEST_F(CardInputs, EachCardTypeListsItsPortsInTheTreesOrder) {
  struct Case {
    const char* what;
    int type, type2;
    std::vector<int> ports;
  };
  const std::vector<int> in1 = {0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<int> in2then1 = {8, 9, 10, 11, 12, 13, 14, 15};
  in2then1.insert(in2then1.end(), in1.begin(), in1.end());
  const Case cases[] = {
      {"HDMI: the higher port first", 1, 0, {1, 0}},
      {"VGA: the lower port first", 5, 0, {0, 1}},
      {"SDI under an HDMI module: the second module first", 6, 1, {3, 2, 0, 1}},
      {"two IP decoder modules", 7, 7, {3, 2, 1, 0}},
      {"UHD: one port per module", 9, 9, {1, 0}},
      {"BNC of type 3: In1", 3, 0, in1},
      {"BNC of type 4: In2, then In1", 4, 0, in2then1},
      {"DVI, no card and 4K decoder have no ports here", 2, 21, {}},
      {"no card in either module", 15, 15, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the frames again, so nothing of the case before stays in the tree.
    OnlyCard(5, c.type, c.type2);
    EXPECT_EQ(PortsListed(5), c.ports);
  }

  OnlyCard(5, 4, 0);
  const std::vector<CardInputPort> bnc = CardInputsInTreeOrder(cards);
  // Stops here on a wrong size, since front() and back() need an element.
  ASSERT_EQ(bnc.size(), 16u);
  EXPECT_EQ(bnc.front().bncGroup, 2);
  EXPECT_EQ(bnc.back().bncGroup, 1);
  EXPECT_EQ(bnc.back().cardType, 4);
  OnlyCard(5, 6, 1);
  const std::vector<CardInputPort> mixed = CardInputsInTreeOrder(cards);
  // Modules count from 0: the first entry is from the second module and carries CardType2, the
  // last has CardType.
  EXPECT_EQ(mixed.front().module, 1);
  EXPECT_EQ(mixed.front().cardType, 1);
  EXPECT_EQ(mixed.back().module, 0);
  EXPECT_EQ(mixed.back().cardType, 6);
}

TEST_F(CardInputs, SlotsInOrderAndNothingWithoutFrames) {
  ChangeVideo([](SimVideo& video) {
    video.frames = Json::Value(Json::arrayValue);
    // Slot 9 is added before slot 2, so the rising codes below don't just repeat the order of the
    // calls.
    for (int card : {9, 2}) {
      Json::Value settings(Json::objectValue);
      settings["Name"] = "card " + std::to_string(card);
      AddSimPort(video, 1, card, 1, 1, settings);
      AddSimPort(video, 1, card, 1, 2, settings);
      (*FindSimSubCard(video, 1, card, 1))["CardType"] = 5;
    }
  });
  cards.ReloadVideoTree();
  std::vector<SOURCE_ID> codes;
  for (const CardInputPort& port : CardInputsInTreeOrder(cards)) codes.push_back(port.code);
  // The card index is in the high byte and the port index in the low one: card 9, port 2 gives
  // 0x0801.
  EXPECT_EQ(codes, (std::vector<SOURCE_ID>{0x0100, 0x0101, 0x0800, 0x0801}));

  ChangeVideo([](SimVideo& video) { video.frames = Json::Value(Json::arrayValue); });
  cards.ReloadVideoTree();
  EXPECT_TRUE(CardInputsInTreeOrder(cards).empty());
}

}  // namespace
