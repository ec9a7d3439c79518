// The words of a live picture or preview that could not be played: every
// named cause in both languages, distinct, and the library's own words for
// any other, after what could not be played.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "VideoFailureText.h"
#include "resources/StringTable.h"

namespace {

using Cause = VideoFailureCause;
using resources::Language;

constexpr Cause kNamedCauses[] = {Cause::kConnectionRefused, Cause::kTimedOut,     Cause::kUnreachable,
                                  Cause::kNotFound,          Cause::kUnauthorized, Cause::kForbidden,
                                  Cause::kNoVideo,           Cause::kUnreadable,   Cause::kEndedBeforePicture};

class VideoFailureTextTest : public ::testing::Test {
 protected:
  void TearDown() override { resources::SetInterfaceLanguage(Language::English); }
};

TEST_F(VideoFailureTextTest, EveryNamedCauseHasItsOwnWordsInBothLanguages) {
  for (const Language language : {Language::English, Language::Chinese}) {
    resources::SetInterfaceLanguage(language);
    std::set<std::wstring> said;
    for (const Cause cause : kNamedCauses) {
      // The library's words are not what the operator reads for a named cause.
      const std::wstring text = VideoFailureText({cause, "library words"});
      EXPECT_FALSE(text.empty()) << static_cast<int>(cause);
      EXPECT_EQ(text.find(L"library words"), std::wstring::npos);
      said.insert(text);
    }
    EXPECT_EQ(said.size(), std::size(kNamedCauses)) << "two causes say the same";
  }
  resources::SetInterfaceLanguage(Language::Chinese);
  EXPECT_EQ(
      WithFailureCause(L"无法播放背景画面：rtsp://127.0.0.1:1/wall", {Cause::kConnectionRefused, "Connection refused"}),
      L"无法播放背景画面：rtsp://127.0.0.1:1/wall: 连接被拒绝");
}

TEST_F(VideoFailureTextTest, AnyOtherCauseKeepsTheLibrarysWords) {
  EXPECT_EQ(WithFailureCause(L"The preview could not be played: Door",
                             {Cause::kLibraryText, "Codec `hevc' (H265) is not supported. \xE2\x82\xAC"}),
            L"The preview could not be played: Door: Codec `hevc' (H265) is not supported. \u20AC");
  EXPECT_EQ(WithFailureCause(L"The preview could not be played: Door", {Cause::kLibraryText, ""}),
            L"The preview could not be played: Door")
      << "nothing to say";
  EXPECT_EQ(WithFailureCause(L"The back picture could not be played: x", {}),
            L"The back picture could not be played: x");
}

}  // namespace
