// The tip of the video-source tree: what it says for each kind of source and
// signal, and when it is taken away.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "SourceTreeTip.h"

namespace {

// The card manager's answers: modes by source, the UHD slots, the two custom sizes.
class Signals final : public InputSignalInfo {
 public:
  int GetActiveVideoMode(std::uint32_t sourceId) const override {
    asked.insert(sourceId);
    auto mode = modes.find(sourceId);
    return mode == modes.end() ? 44 : mode->second;
  }
  bool IsUhdCard(int frame, int card, int subCard) const override {
    return uhdSlots.count({frame, card, subCard}) != 0;
  }
  InputSize GetCustomInputSize(bool uhd) const override { return uhd ? InputSize{3840, 2160} : InputSize{1920, 1200}; }

  std::map<std::uint32_t, int> modes;
  std::set<std::tuple<int, int, int>> uhdSlots;
  mutable std::set<std::uint32_t> asked;
};

// The port code: frame in bits 14-15, card in 8-13, sub-card in 5-7, port below.
constexpr std::uint32_t Port(int frame, int card, int subCard, int port) {
  return static_cast<std::uint32_t>(frame << 14 | card << 8 | subCard << 5 | port);
}

TEST(SourceTreeTip, TextForEachKindOfSource) {
  Signals signals;
  signals.uhdSlots = {{0, 2, 0}, {1, 5, 1}};
  struct Case {
    const char* what;
    std::uint32_t source;
    int mode;
    const wchar_t* tip;  // null: no tip
  } const cases[] = {
      {"a port with 1920x1080 at 60 Hz", Port(0, 3, 0, 1), 23, L"1920*1080_60"},
      {"the second input kind the same", 0x0C000000 | Port(0, 3, 1, 2), 23, L"1920*1080_60"},
      {"custom mode on a UHD card", Port(0, 2, 0, 0), 42, L"3840*2160"},
      {"custom mode on an HDMI card", Port(0, 3, 0, 0), 42, L"1920*1200"},
      {"frame, card and sub-card come from their bits", 0x0C000000 | Port(1, 5, 1, 3), 42, L"3840*2160"},
      {"the placeholder mode still has a name", Port(0, 1, 0, 0), 43, L"----"},
      {"no signal", Port(0, 1, 0, 1), 44, nullptr},
      {"a mode past the table", Port(0, 1, 0, 1), 45, nullptr},
      {"a mode below it", Port(0, 1, 0, 1), -1, nullptr},
      {"an IP camera", 0x1C000005, 23, nullptr},
      {"the other camera kind", 0x20000005, 23, nullptr},
      {"a group node", 0x04000000, 23, nullptr},
      {"a combined video", 0x08000001, 23, nullptr},
      {"a desktop source", 0x10000002, 23, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    signals.modes[c.source] = c.mode;
    const std::optional<std::wstring> tip = SourceTipText(c.source, signals);
    if (c.tip) {
      ASSERT_TRUE(tip);
      EXPECT_EQ(*tip, c.tip);
    } else {
      EXPECT_FALSE(tip) << std::string(tip->begin(), tip->end());
    }
  }
  EXPECT_EQ(signals.asked.count(0x1C000005), 0u) << "only input ports are asked about";
}

TEST(SourceTreeTip, ShownForAPortTakenAwayForAnythingElse) {
  Signals signals;
  signals.modes = {{Port(0, 1, 0, 0), 23}, {Port(0, 1, 0, 1), 20}};
  int a = 0, b = 0, camera = 0, lost = 0;
  SourceTreeTip tip;

  SourceTreeTip::Decision d = tip.OnHover(&a, Port(0, 1, 0, 0), signals);
  EXPECT_EQ(d.show, L"1920*1080_60");
  // Still on the same item: the tip stays up.
  d = tip.OnHover(&a, Port(0, 1, 0, 0), signals);
  EXPECT_FALSE(d.hide);
  EXPECT_EQ(d.show, L"1920*1080_60");
  // Another port: the old tip goes first, so the new one shows beside the pointer.
  d = tip.OnHover(&b, Port(0, 1, 0, 1), signals);
  EXPECT_TRUE(d.hide);
  EXPECT_EQ(d.show, L"1920*1080_25");
  // A port whose signal is gone must not keep showing the last mode.
  d = tip.OnHover(&lost, Port(0, 1, 0, 7), signals);
  EXPECT_TRUE(d.hide);
  EXPECT_FALSE(d.show);
  d = tip.OnHover(&b, Port(0, 1, 0, 1), signals);
  EXPECT_EQ(d.show, L"1920*1080_25");
  d = tip.OnHover(&camera, 0x1C000001, signals);
  EXPECT_TRUE(d.hide);
  EXPECT_FALSE(d.show);
  d = tip.OnHover(nullptr, 0, signals);
  EXPECT_TRUE(d.hide);

  // Switched off, nothing is worked out and nothing changes.
  tip.SetSwitchedOff(true);
  signals.asked.clear();
  d = tip.OnHover(&a, Port(0, 1, 0, 0), signals);
  EXPECT_FALSE(d.hide);
  EXPECT_FALSE(d.show);
  EXPECT_TRUE(signals.asked.empty());
}

}  // namespace
