// The discovery messages of the log-in dialog.
#include "DiscoveryMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Datagram(const std::string& json) {
  std::vector<std::uint8_t> bytes(16, 0);  // the sender's address comes first
  bytes.insert(bytes.end(), json.begin(), json.end());
  return bytes;
}

}  // namespace

TEST(Discovery, RequestIsTheStyledFindViewTop) {
  // The text is compared exactly, including the three-space indent and the closing line end.
  EXPECT_EQ(discovery::BuildRequest(L"192.168.1.20"),
            "{\n   \"Command\" : \"FindViewTop\",\n   \"IpAddr\" : \"192.168.1.20\"\n}\n");
}

TEST(Discovery, AnswersBecomeListEntries) {
  struct Case {
    const char* what;
    std::string json;
    std::optional<std::wstring> entry;
    int hostType;
  };
  // An entry is the address, a space and the name. A host type that is absent or is not a number
  // becomes 3 and does not spoil the answer, while a different command, broken JSON or a list
  // gives no answer at all.
  const Case cases[] = {
      {"full answer", R"({"Command":"ResponseToFind","HostName":"Wall-1","HostIp":"10.0.0.2","HostType":5})",
       L"10.0.0.2 Wall-1", 5},
      {"no host type", R"({"Command":"ResponseToFind","HostName":"Wall-2","HostIp":"10.0.0.3"})", L"10.0.0.3 Wall-2",
       3},
      {"Chinese name",
       "{\"Command\":\"ResponseToFind\",\"HostName\":\"\xE5\xA4\xA7\xE5\xB1\x8F\",\"HostIp\":\"1.2.3.4\"}",
       L"1.2.3.4 \u5927\u5C4F", 3},
      {"host type of the wrong type",
       R"({"Command":"ResponseToFind","HostName":"a","HostIp":"1.1.1.1","HostType":"7"})", L"1.1.1.1 a", 3},
      {"our own request", R"({"Command":"FindViewTop","IpAddr":"10.0.0.9"})", std::nullopt, 0},
      {"not JSON", "ResponseToFind", std::nullopt, 0},
      {"a list", R"(["ResponseToFind"])", std::nullopt, 0},
      // Deeper than the JSON reader's limit, where it throws rather than fails.
      {"1200 brackets", std::string(1200, '['), std::nullopt, 0},
      {"an answer with a deep member",
       R"({"Command":"ResponseToFind","HostName":"a","HostIp":"1.1.1.1","X":)" + std::string(1100, '[') +
           std::string(1100, ']') + "}",
       std::nullopt, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> datagram = Datagram(c.json);
    std::optional<discovery::Answer> answer = discovery::ParseAnswer(datagram.data(), datagram.size());
    // Stops the test on a mismatch, so c.entry is known to hold a value wherever it is
    // dereferenced below.
    ASSERT_EQ(answer.has_value(), c.entry.has_value()) << c.what;
    if (answer) {
      EXPECT_EQ(answer->entryText, *c.entry) << c.what;
      EXPECT_EQ(answer->hostType, c.hostType) << c.what;
    }
  }
  // Ten bytes do not even fill the 16-byte address, so there is no JSON to read; subtracting 16
  // from this length unchecked would wrap around.
  const std::uint8_t tooShort[10] = {};
  EXPECT_FALSE(discovery::ParseAnswer(tooShort, sizeof tooShort));
}
