// The ribbon's pictures and the readability of its labels, without a display:
// which buttons show the desktop theme's icons and which a badge, and the
// contrast rules that pick a label's colour.
#include "RibbonPictures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "FrameCommandIds.h"
#include "RibbonLayoutReader.h"
#include "TextContrast.h"

using namespace frame_ids;

// Buttons show the theme's icons; a badge only where no icon fits, never two
// alike on a page; the screen groups' icons carry their numbers.
TEST(RibbonPicturesOfPages, IconsFromTheThemeAndUniqueBadges) {
  const std::vector<std::filesystem::path> themes = IconThemeFolders(SystemDataFolders());
  auto installed = [&](const std::string& icon) { return !FindThemeIcon(themes, icon, 32).empty(); };
  int icons = 0, badges = 0;
  for (const RibbonCategoryLayout& category : ProgramRibbonLayout().categories) {
    SCOPED_TRACE(category.label.english);
    std::set<std::wstring> seen;
    for (const auto& [id, picture] : PagePictures(category, installed)) {
      if (!RibbonIconName(id).empty()) {
        EXPECT_EQ(picture.icon, RibbonIconName(id)) << id << ": the theme (gnome-icon-theme) has the icon";
      }
      if (picture.icon.empty()) {
        ++badges;
        EXPECT_TRUE(seen.insert(picture.marks).second) << id << " repeats a badge";
      } else {
        ++icons;
      }
    }
  }
  EXPECT_GE(icons, 45);
  EXPECT_LE(badges, 2);

  // Without the theme every button has a badge, still none alike on a page.
  for (const RibbonCategoryLayout& category : ProgramRibbonLayout().categories) {
    std::set<std::wstring> seen;
    for (const auto& [id, picture] : PagePictures(category, [](const std::string&) { return false; })) {
      EXPECT_TRUE(picture.icon.empty());
      EXPECT_TRUE(seen.insert(picture.marks).second) << id << " repeats a badge";
    }
  }
  const std::map<int, RibbonPicture> main =
      PagePictures(ProgramRibbonLayout().categories[0], [](const std::string&) { return false; });
  EXPECT_EQ(main.at(ID_SCREEN_GROUP1).marks, L"G1");
  EXPECT_EQ(main.at(ID_SCREEN_GROUP4).marks, L"G4");
  EXPECT_EQ(PagePictures(ProgramRibbonLayout().categories[0], installed).at(ID_SCREEN_GROUP3).marks, L"3");
}

TEST(TextContrast, PicksAndDimsLabelsThatStillRead) {
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x15428B, 0x15428B), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);

  const struct {
    std::vector<unsigned> backgrounds;
    unsigned preferred;
    unsigned expected;
  } labels[] = {
      {{0xE9ECF0}, 0x000000, 0x000000},            // black on a light page stays
      {{0x15428B, 0x2A5CA8}, 0x15428B, 0xFFFFFF},  // dark blue on dark blue: white
      {{0xBFDBFF, 0xFFE8A6}, 0x15428B, 0x15428B},  // dark blue on light blue and light amber reads
      {{0xC0C0C0, 0x303030}, 0x000000, 0xFFFFFF},  // no colour reads on both: the better one
  };
  for (const auto& label : labels) EXPECT_EQ(ReadableOn(label.backgrounds, label.preferred), label.expected);

  // Dimmed, a label moves toward its background yet still reads on every one.
  for (const std::vector<unsigned>& backgrounds :
       {std::vector<unsigned>{0xE9ECF0}, {0x535353}, {0xBFDBFF, 0xDAE6F3}, {0xC3DAF9}}) {
    const unsigned text = ReadableOn(backgrounds, 0x000000);
    const unsigned dimmed = DimmedOn(backgrounds, text);
    EXPECT_NE(dimmed, text) << std::hex << backgrounds.front();
    for (unsigned background : backgrounds) {
      EXPECT_GE(ContrastRatio(background, dimmed), kReadableContrast) << std::hex << background;
      EXPECT_LT(ContrastRatio(background, dimmed), ContrastRatio(background, text)) << std::hex << background;
    }
  }
  // A label that barely reads is not dimmed further.
  EXPECT_EQ(DimmedOn({0xFFFFFF}, 0x707070), 0x707070u);

  // Enabled labels read strongly, keeping their colour where a shade of it does.
  for (const auto& [backgrounds, text] : {std::pair{std::vector<unsigned>{0xCEDCEB, 0xD9EAFA}, 0x1E4988u},
                                          std::pair{std::vector<unsigned>{0xE9ECF0}, 0x000000u}}) {
    const unsigned strong = StrongOn(backgrounds, text);
    for (unsigned background : backgrounds) EXPECT_GE(ContrastRatio(background, strong), kStrongContrast);
    EXPECT_EQ((strong & 0xFF) > (strong >> 16), (text & 0xFF) > (text >> 16)) << "blue stays blue";
  }
  EXPECT_EQ(StrongOn({0xE9ECF0}, 0x15428B), 0x15428Bu) << "a label that reads strongly stays as it is";

  // Dimmed labels are grey: a blue look's dark blue labels (Office 2007 blue,
  // Windows 7) would otherwise lose only a shade and still look enabled.
  auto isGrey = [](unsigned rgb) { return (rgb >> 16) == ((rgb >> 8) & 0xFF) && (rgb >> 16) == (rgb & 0xFF); };
  for (const auto& [backgrounds, text] : {std::pair{std::vector<unsigned>{0xC2D7F2, 0xCFE6FE}, 0x093D97u},
                                          std::pair{std::vector<unsigned>{0xCEDCEB, 0xD9EAFA}, 0x1E4988u},
                                          std::pair{std::vector<unsigned>{0x545454, 0x616161}, 0xFFFFFFu}}) {
    const unsigned dimmed = DimmedOn(backgrounds, text);
    EXPECT_TRUE(isGrey(dimmed)) << std::hex << dimmed;
    for (unsigned background : backgrounds) {
      EXPECT_GE(ContrastRatio(background, dimmed), kReadableContrast) << std::hex << background;
    }
  }
}
