// The flat reading of large replies against jsoncpp's: whatever the flat
// reader takes must read as jsoncpp reads it, value by value and record by
// record, over random replies; what it refuses still reads through jsoncpp.
#include "FlatReply.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Envelope.h"
#include "ReplyReaders.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// Random reply text, written by hand so that it can hold what no writer
// makes: members given twice, odd spacing, members of the wrong type, and now
// and then a token only jsoncpp reads.
class ReplyWriter {
 public:
  // A third of the replies hold now and then a token only jsoncpp reads.
  explicit ReplyWriter(unsigned seed) : random_(seed) { odd_ = Chance(33); }

  // Pick(100) gives 0 to 99, so Chance(33) holds for the 33 draws 0 to 32. Each call takes a
  // number from random_, so adding or moving a call changes every later choice for that seed.
  bool Chance(int percent) { return Pick(100) < percent; }
  // Gives 0 to n - 1. n must be above zero, as it is the divisor, and for a table it must be no
  // more than the table's length.
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  // Three of the six entries are empty, so about half the calls put no space at all between two
  // tokens.
  std::string Space() {
    static const char* const kSpaces[] = {"", "", "", " ", "\n\t", "\r\n  "};
    return kSpaces[Pick(6)];
  }

  // Text around the field sizes (16 and 512 bytes), with multi-byte
  // characters that may straddle the cut.
  std::string Text() {
    // A target to reach, not an exact length: pieces go in whole, so a four-byte piece added at
    // 509 bytes on the way to 510 ends at 513.
    static const int kLengths[] = {0, 1, 5, 15, 16, 17, 40, 510, 511, 512, 513, 700};
    // The first three pieces are single bytes and get 70 picks in 100 to themselves; the other 30
    // are spread over all ten, so long texts are mostly plain with a few multi-byte pieces
    // between.
    static const char* const kPieces[] = {"a",    "Z",   "9", " ", "-", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                          "\xFF", "\x7F"};
    const int length = kLengths[Pick(12)];
    std::string text;
    while (static_cast<int>(text.size()) < length) text += kPieces[Chance(70) ? Pick(3) : Pick(10)];
    // The doubled backslash puts a backslash and a letter into the reply, not a line break. It is
    // added after the length was reached, so it comes on top of it.
    if (odd_ && Chance(3)) text += Chance(50) ? "\\n" : "\\u00e9";  // an escape: the flat reader refuses it
    return "\"" + text + "\"";
  }

  // Both ends are included: Number(-1, 18) adds one of 0 to 19 to -1. high must not be below low.
  std::string Number(int low, int high) {
    if (odd_ && Chance(4)) {
      // Not every token here makes the flat reader refuse: it takes 0, -0 and 999999999, as the
      // case table in the last test shows. An odd reply may therefore still be read flat.
      static const char* const kOdd[] = {"1234567890", "2147483648", "-2147483649", "1.5",        "2e1", "007",
                                         "-",          "-0",         "999999999",   "-999999999", "0",   "1.0"};
      return kOdd[Pick(12)];
    }
    return std::to_string(low + Pick(high - low + 1));
  }

  // A value of some other type where `usual` belongs.
  std::string Member(const std::string& usual) {
    // The caller has built `usual` before this draw, so its random numbers are spent even when
    // another value replaces it. The member itself stays present; leaving it out is up to Object.
    if (!Chance(8)) return usual;
    static const char* const kOthers[] = {"null", "true", "false", "\"7\"", "[]", "{}", "[1,2]", "{\"a\":1}"};
    return kOthers[Pick(8)];
  }

  // An object of the members given, in random order, some left out, some twice.
  std::string Object(std::vector<std::pair<std::string, std::string>> members) {
    // Collects what will be written, apart from the members given, so that left-out and doubled
    // members are settled before the order is shuffled.
    std::vector<std::pair<std::string, std::string>> written;
    for (auto& member : members) {
      if (Chance(7)) continue;
      written.push_back(member);
      // The second value is a small number, or now and then another type, even where the first is
      // a text or an array. As the shuffle comes later, either of the two may end up last, which
      // is the one that counts.
      if (Chance(3)) written.push_back({member.first, Member(Number(-3, 20))});
    }
    // A member the records do not use, with objects and arrays nested in each other, so that both
    // readings must step over a whole subtree to reach the next member.
    if (Chance(5)) written.push_back({"Unknown", "[{\"x\":[1,{\"y\":null}]},\"z\"]"});
    // The standard leaves open how shuffle draws from the generator, so a seed gives the same
    // reply again only with the same standard library.
    std::shuffle(written.begin(), written.end(), random_);
    std::string text = "{" + Space();
    for (std::size_t i = 0; i < written.size(); ++i) {
      if (i) text += "," + Space();
      text += "\"" + written[i].first + "\"" + Space() + ":" + Space() + written[i].second;
    }
    if (odd_ && Chance(1)) text += ",";  // a trailing comma: jsoncpp's to judge
    return text + Space() + "}";
  }

  std::string Array(int most, const std::function<std::string()>& element) {
    std::string text = "[" + Space();
    // From none to `most` elements, both included, so empty arrays turn up as well.
    const int count = Pick(most + 1);
    for (int i = 0; i < count; ++i) text += (i ? "," + Space() : "") + element();
    return text + Space() + "]";
  }

  std::string Port() {
    // HDMI and the others are met beside two spellings of one type that differ only in case, so
    // the readings must also agree on how they treat case.
    static const char* const kTypes[] = {"HDMI", "IPDec", "VGA", "DVI", "UHD", "ipdec", "A type name of many bytes"};
    return Object({{"Port", Member(Number(-1, 18))},
                   {"Type", Member("\"" + std::string(kTypes[Pick(7)]) + "\"")},
                   {"ManualVideoFormat", Member(Number(0, 3))},
                   {"UseDecChns", Member(Number(0, 16))},
                   {"Bright", Member(Number(-100, 100))},
                   {"Contrast", Member(Number(0, 100))},
                   {"Hue", Member(Number(0, 100))},
                   {"Saturation", Member(Number(0, 100))},
                   {"VGAZoom", Member(Number(0, 9))},
                   {"Phase", Member(Number(0, 9))},
                   {"VideoMode", Member(Number(0, 60))},
                   {"Name", Member(Text())},
                   {"FullName", Member(Text())},
                   {"LeftClip", Member(Number(0, 9))},
                   {"RightClip", Member(Number(0, 9))},
                   {"TopClip", Member(Number(0, 9))},
                   {"BottomClip", Member(Number(0, 9))},
                   {"Id", Member(Number(0, 999999))}});
  }
  std::string Sub() {
    // The lambda holds `this`, so nested ports draw from the same generator as the rest and the
    // whole reply follows from the one seed.
    return Object({{"Sub", Member(Number(0, 3))},
                   {"CardName", Member(Text())},
                   {"CardType", Member(Number(0, 9))},
                   {"CardType2", Member(Number(0, 9))},
                   {"PortsArray", Member(Array(6, [this] { return Port(); }))}});
  }
  std::string Card() {
    return Object({{"Card", Member(Number(0, 17))},
                   {"CardName", Member(Text())},
                   {"SubCardArray", Member(Array(3, [this] { return Sub(); }))}});
  }
  std::string Frame() {
    return Object({{"Frame", Member(Number(0, 5))}, {"CardsArray", Member(Array(4, [this] { return Card(); }))}});
  }
  std::string Cv() {
    // Rows, columns and the number of ports are drawn apart: rows times columns is at most 16 for
    // the usual values while up to 18 ports are written, so the list may be longer or shorter than
    // the grid.
    return Object({{"CVRows", Member(Number(0, 4))},
                   {"CVCols", Member(Number(0, 4))},
                   {"CVId", Member(Number(0, 999999999))},
                   {"Name", Member(Text())},
                   {"Ports", Member(Array(18, [this] {
                      return Object({{"Port", Member(Number(0, 99))}});
                    }))}});
  }
  std::string ActiveVideo() {
    // "media" and "Media " with its trailing space are near misses of "Media". The exact word
    // comes from half the draws below and a sixth of the rest, about 58 in 100, so both matching
    // and other sources are common.
    static const char* const kTypes[] = {"Media", "Input", "IPC", "media", "Media ", "A type name of many bytes"};
    return Object({{"Name", Member(Text())},
                   {"Type", Member(Chance(50) ? "\"Media\"" : "\"" + std::string(kTypes[Pick(6)]) + "\"")},
                   {"Id", Member(Number(-1, 999999))},
                   {"Mode", Member(Number(0, 3))},
                   {"URL", Member(Text())}});
  }
  std::string Encoder() {
    return Object({{"Frame", Member(Number(0, 4))},
                   {"Card", Member(Number(0, 16))},
                   {"Sub", Member(Number(0, 2))},
                   {"ID", Member(Number(0, 999999))},
                   {"Type", Member(Number(0, 2))},
                   {"SrcGroup", Member(Number(0, 9))},
                   {"EncName", Member(Text())},
                   {"DHCP", Member(Number(0, 1))},
                   {"IpAddr", Member(Text())},
                   {"Gateway", Member(Text())},
                   {"Mask", Member(Text())},
                   {"DNS1", Member(Text())},
                   {"DNS2", Member(Text())},
                   {"Mode", Member(Number(0, 3))},
                   {"Width", Member(Number(0, 4096))},
                   {"Height", Member(Number(0, 2160))},
                   {"Port", Member(Number(0, 65535))},
                   {"SessionID", Member(Text())}});
  }
  // A bare list (of active sources or encoders): an array, or now and then an error object.
  std::string BareList(std::string (ReplyWriter::*element)()) {
    // Status is not passed through Member here: it reads "Error" unless Object leaves it out or
    // doubles it. The root is then an object where the readers expect an array.
    if (Chance(5)) return Object({{"Status", "\"Error\""}, {"Message", Member(Text())}});
    return Space() + Array(40, [this, element] { return (this->*element)(); }) + Space();
  }
  // Before Member may change the type, 85 in 100 are "Ok" and the rest split evenly between
  // "Error" and "ok", which differs from the good answer only in case.
  std::string Status() { return Member(Chance(85) ? "\"Ok\"" : Chance(50) ? "\"Error\"" : "\"ok\""); }
  std::string ModalNames() {
    // One reply in twenty may hold up to 300 names instead of 30, so that long lists are compared
    // too.
    return Object({{"Status", Status()},
                   {"Message", Member(Text())},
                   {"ModalList", Member(Array(Chance(5) ? 300 : 30, [this] { return Member(Text()); }))}});
  }
  std::string ModalGroup() {
    // PlayDays may hold nine entries though its usual values are only 0 to 6, so days can repeat
    // and outnumber a week.
    return Object({{"GroupName", Member(Text())},
                   {"PlayMode", Member(Number(0, 3))},
                   {"StartTime", Member(Text())},
                   {"EndTime", Member(Text())},
                   {"PlayTime", Member(Number(0, 3600))},
                   {"PlayDate", Member(Text())},
                   {"PlayDays", Member(Array(9, [this] { return Member(Number(0, 6)); }))},
                   {"ModalList", Member(Array(Chance(5) ? 300 : 20, [this] { return Member(Text()); }))}});
  }
  std::string ModalGroups() {
    return Object({{"Status", Status()},
                   {"Message", Member(Text())},
                   {"ModalGroups", Member(Array(6, [this] { return ModalGroup(); }))}});
  }
  std::string Tree() {
    // At the most 5 frames of 4 cards, 3 sub-cards and 6 ports, 360 ports in all. CVCount is drawn
    // apart from the length of CVSettings, so the two often disagree.
    std::string text = Space() + Object({{"IsChange", Member(Number(0, 1))},
                                         {"CVCount", Member(Number(-1, 4))},
                                         {"CVSettings", Member(Array(4, [this] { return Cv(); }))},
                                         {"CameraSetting", Member(Array(5, [this] { return Frame(); }))}});
    if (odd_ && Chance(2)) text += "//\n";  // a comment after the root
    return text + Space();
  }

 private:
  std::mt19937 random_;
  // Decided once for each reply. If every text could hold an escape at 3 in 100, a reply with 100
  // texts would stay free of them only about 5 times in 100, and hardly any large reply would be
  // read flat.
  bool odd_ = false;
};

bool ParseWithJsoncpp(const std::string& text, Json::Value& value) { return ParseReply(text, value); }

// A flat value against jsoncpp's: the same kind and the same reading.
void ExpectSameValue(const Json::Value& json, const FlatValue& flat, const std::string& where) {
  // The flat kind picks the branch and jsoncpp's value must match it. A failed ASSERT leaves only
  // this call, not the calls above it in the recursion; CompareRandomReplies asks for fatal
  // failures afterwards.
  switch (flat.kind()) {
    case FlatValue::Kind::kObject: {
      ASSERT_TRUE(json.isObject()) << where;
      std::size_t members = 0;
      for (const FlatValue* key = flat.FirstMember(); key != flat.EndOfChildren(); key = key->NextMember()) {
        const std::string name(key->text());
        ASSERT_TRUE(json.isMember(name)) << where << "." << name;
        // Only a member's last value counts, in both readings.
        if (flat.Find(name) == key->KeyValue()) {
          // For {"a":1,"a":2} the loop meets two keys, but Find gives the value 2 for the name, so
          // only the second key counts and `members` ends at 1, the size jsoncpp reports.
          ++members;
          ExpectSameValue(json[name], *key->KeyValue(), where + "." + name);
        }
      }
      // The loop only proves that flat members exist in jsoncpp's object; the equal count proves
      // that none is missing from the flat one.
      EXPECT_EQ(members, json.size()) << where;
      break;
    }
    case FlatValue::Kind::kArray: {
      ASSERT_TRUE(json.isArray()) << where;
      Json::ArrayIndex i = 0;
      for (const FlatValue& element : flat.Elements()) {
        // Checked before indexing, since jsoncpp answers an index past the end with a null value,
        // and a surplus flat element would then show as a wrong value instead of a wrong length.
        ASSERT_LT(i, json.size()) << where;
        ExpectSameValue(json[i], element, where + "[" + std::to_string(i) + "]");
        ++i;
      }
      EXPECT_EQ(i, json.size()) << where;
      break;
    }
    case FlatValue::Kind::kString:
      ASSERT_TRUE(json.isString()) << where;
      EXPECT_EQ(AsTextView(flat), json.asString()) << where;
      break;
    case FlatValue::Kind::kInt:
      ASSERT_TRUE(json.isInt()) << where;
      EXPECT_EQ(AsInt(flat), json.asInt()) << where;
      break;
    case FlatValue::Kind::kTrue:
    case FlatValue::Kind::kFalse:
      ASSERT_TRUE(json.isBool()) << where;
      // AsInt is applied to both sides, so its two forms must agree on the number a boolean gives.
      EXPECT_EQ(AsInt(flat), AsInt(json)) << where;
      break;
    case FlatValue::Kind::kNull: EXPECT_TRUE(json.isNull()) << where; break;
    // Keys are met only in the member loop above, which hands on their values; one arriving here
    // means the walk took a wrong step.
    case FlatValue::Kind::kKey: ADD_FAILURE() << where << ": a member name in place of a value"; break;
  }
}

// The records of one reading: a tree first filled with a pattern, so that a
// reply that is no tree shows as one left untouched.
struct TreeRead {
  std::unique_ptr<S_VIDEO_TREE> tree = std::make_unique<S_VIDEO_TREE>();
  S_CV_SETTING* cvs = nullptr;
  // No CVCount the writer makes is -7, so a count the reader never set can be told from one it
  // read.
  int cvCount = -7;
  bool read = false;

  // Both trees start from the same bytes, padding included, which the comparison by memcmp relies
  // on: bytes that no reader writes stay equal.
  TreeRead() { std::memset(tree.get(), 0xA5, sizeof *tree); }
  // Runs also when a failed ASSERT leaves the test's lambda early. The unique_ptr beside it keeps
  // a TreeRead from being copied, so the list has one owner.
  ~TreeRead() { Vela_FreeVideoTreeList(cvs); }
  template <class Value>
  void From(const Value& reply) {
    read = ReadVideoTree(reply, tree.get(), &cvs, &cvCount);
  }
};

void ExpectSameRecords(const TreeRead& json, const TreeRead& flat, unsigned seed) {
  ASSERT_EQ(flat.read, json.read) << "seed " << seed;
  // Compared even when neither reading found a tree: both must then have left the same bytes
  // behind.
  EXPECT_EQ(std::memcmp(flat.tree.get(), json.tree.get(), sizeof(S_VIDEO_TREE)), 0) << "seed " << seed;
  // Fatal, because the count gives the length of the comparison below; with differing counts it
  // would run past the shorter list.
  ASSERT_EQ(flat.cvCount, json.cvCount) << "seed " << seed;
  // Skips an unset or empty list: cvs may be null then, and -7 turned into size_t would be a huge
  // length.
  if (json.cvCount > 0) {
    EXPECT_EQ(std::memcmp(flat.cvs, json.cvs, sizeof(S_CV_SETTING) * static_cast<std::size_t>(json.cvCount)), 0)
        << "seed " << seed;
  }
}

// Random replies, each read by jsoncpp and, where the flat reader takes it,
// flat: both readings must give the same values, and `compare` gets both.
struct Readings {
  int takenFlat = 0;
  int refusedFlat = 0;
};
Readings CompareRandomReplies(const std::function<std::string(ReplyWriter&)>& write,
                              const std::function<void(const Json::Value&, const FlatValue&, unsigned)>& compare) {
  Readings readings;
  // Each seed has its own writer, so a reply that fails can be made again from the seed in the
  // message, without the ones before it.
  for (unsigned seed = 1; seed <= 400; ++seed) {
    ReplyWriter writer(seed);
    const std::string text = write(writer);
    FlatReply flat;
    // A refused reply is only counted, not compared, so a reader that refused everything would
    // pass this loop. The tests' limits on the two counts rule that out.
    if (!flat.Read(text)) {
      ++readings.refusedFlat;
      continue;
    }
    ++readings.takenFlat;
    Json::Value json;
    if (!ParseWithJsoncpp(text, json)) {
      ADD_FAILURE() << "the flat reader took what jsoncpp refuses, seed " << seed;
      break;
    }
    ExpectSameValue(json, flat.Root(), "reply");
    compare(json, flat.Root(), seed);
    // A failed ASSERT in ExpectSameValue or `compare` returns only from that function, so the loop
    // has to stop itself. Failed EXPECTs let it go on. The answer covers the whole running test,
    // including an earlier call of this function.
    if (testing::Test::HasFatalFailure()) break;
  }
  return readings;
}

TEST(FlatReply, RandomTreeRepliesFillTheSameRecordsAsJsoncpp) {
  int trees = 0;
  const Readings readings = CompareRandomReplies([](ReplyWriter& writer) { return writer.Tree(); },
                                                 [&](const Json::Value& json, const FlatValue& flat, unsigned seed) {
                                                   TreeRead fromJson, fromFlat;
                                                   fromJson.From(json);
                                                   fromFlat.From(flat);
                                                   ExpectSameRecords(fromJson, fromFlat, seed);
                                                   if (fromJson.read) ++trees;
                                                 });
  // Both sides of the choice are met, and most replies are read flat.
  EXPECT_GT(readings.takenFlat, 250);
  // About 132 of the 400 replies are allowed odd tokens; the limit is well below that, since an
  // odd reply need not hold a refused token.
  EXPECT_GT(readings.refusedFlat, 50);
  // Guards against replies that agree only because neither reading found a tree in them.
  EXPECT_GT(trees, 150);
}

// The records of a bare list read from a reply, each element through `read`.
template <class Record, class Array, class Read>
std::vector<Record> RecordsFrom(const Array& array, Read read) {
  Record* list = nullptr;
  int count = -7;
  PendingList<Record>(array, read).CommitTo(&list, &count);
  // If the count is still -7 or is 0, the range is empty, and a null list plus zero is allowed.
  // The records are copied so that the list can be freed before they are compared.
  std::vector<Record> records(list, list + std::max(count, 0));
  FreeList(list);
  return records;
}

template <class Record, class Read>
void ExpectBareListsReadAsWithJsoncpp(std::string (ReplyWriter::*element)(), Read read) {
  const Readings readings = CompareRandomReplies(
      [element](ReplyWriter& writer) { return writer.BareList(element); },
      [read](const Json::Value& json, const FlatValue& flat, unsigned seed) {
        // jsoncpp's value is passed as it is, the flat one through Elements(); `read` must
        // therefore accept an element of either kind.
        const std::vector<Record> fromJson = RecordsFrom<Record>(json, read);
        const std::vector<Record> fromFlat = RecordsFrom<Record>(flat.Elements(), read);
        ASSERT_EQ(fromFlat.size(), fromJson.size()) << "seed " << seed;
        // An empty vector may have a null data(), which memcmp must not be given even for a length
        // of zero.
        if (fromJson.empty()) return;
        EXPECT_EQ(std::memcmp(fromFlat.data(), fromJson.data(), fromJson.size() * sizeof(Record)), 0)
            << "seed " << seed;
      });
  EXPECT_GT(readings.takenFlat, 200);
  EXPECT_GT(readings.refusedFlat, 50);
}

TEST(FlatReply, RandomListsOfActiveSourcesAndEncodersFillTheSameRecordsAsJsoncpp) {
  {
    // The inner block ends this trace, so that failures in the encoder half are not labelled with
    // both names.
    SCOPED_TRACE("active sources");
    // The reader is wrapped in a generic lambda because it is called with both kinds of element,
    // and a name standing for several functions cannot be deduced as a template argument.
    ExpectBareListsReadAsWithJsoncpp<S_ACTIVE_VIDEO>(
        &ReplyWriter::ActiveVideo, [](const auto& element, S_ACTIVE_VIDEO& video) { ReadActiveVideo(element, video); });
  }
  SCOPED_TRACE("encoders");
  ExpectBareListsReadAsWithJsoncpp<IP_ENC_PARA>(
      &ReplyWriter::Encoder, [](const auto& element, IP_ENC_PARA& encoder) { ReadEncoder(element, encoder); });
}

// One reading of a list reply: its verdict, its error text and its records.
template <class Record>
struct ListRead {
  bool read = false;
  // Shows whether a reader wrote an error text at all: both readings must leave this word in place
  // or replace it with the same text.
  std::string error = "untouched";
  int count = -7;
  Record* list = nullptr;

  // Each ListRead owns its list, so pass it by reference; copies would share the pointer and each
  // would free it.
  ~ListRead() { FreeList(list); }
  template <class Value, class Reader>
  void From(const Value& reply, Reader reader) {
    read = reader(reply, &list, &count, error);
  }
};

template <class Record>
void ExpectSameReading(const ListRead<Record>& json, const ListRead<Record>& flat, unsigned seed) {
  ASSERT_EQ(flat.read, json.read) << "seed " << seed;
  EXPECT_EQ(flat.error, json.error) << "seed " << seed;
  ASSERT_EQ(flat.count, json.count) << "seed " << seed;
  // With the counts already equal, this makes the null check on json.list below good for both
  // lists.
  ASSERT_EQ(flat.list == nullptr, json.list == nullptr) << "seed " << seed;
  if (json.list) {
    EXPECT_EQ(std::memcmp(flat.list, json.list, sizeof(Record) * static_cast<std::size_t>(json.count)), 0)
        << "seed " << seed;
  }
}

// Random list replies read by `reader` from both readings, which must agree;
// `listsRead` counts the replies that held a list.
template <class Record, class Reader>
Readings CompareListReadings(std::string (ReplyWriter::*write)(), Reader reader, int& listsRead) {
  return CompareRandomReplies([write](ReplyWriter& writer) { return (writer.*write)(); },
                              [&](const Json::Value& json, const FlatValue& flat, unsigned seed) {
                                ListRead<Record> fromJson, fromFlat;
                                fromJson.From(json, reader);
                                fromFlat.From(flat, reader);
                                ExpectSameReading(fromJson, fromFlat, seed);
                                // Adds to the caller's counter without resetting it, so one
                                // counter can run over several calls.
                                if (fromJson.read) ++listsRead;
                              });
}

TEST(FlatReply, RandomModalListsAndGroupsReadAsWithJsoncpp) {
  using Name = char[512];
  int listsRead = 0;
  // Name is an array of 512 chars, so Record* steps by whole names and sizeof(Record) in the
  // comparison is 512, covering the bytes after each text's end too.
  const Readings names = CompareListReadings<Name>(
      &ReplyWriter::ModalNames,
      [](const auto& reply, Name** list, int* count, std::string& error) {
        return ReadModalNames(reply, list, count, error);
      },
      listsRead);
  const Readings groups = CompareListReadings<S_MODAL_GROUP>(
      &ReplyWriter::ModalGroups,
      [](const auto& reply, S_MODAL_GROUP** list, int* count, std::string& error) {
        return ReadModalGroups(reply, list, count, error);
      },
      listsRead);
  // The limits hold for both runs together, 800 replies in all, and listsRead likewise counts
  // modal lists and groups.
  EXPECT_GT(names.takenFlat + groups.takenFlat, 400);
  EXPECT_GT(names.refusedFlat + groups.refusedFlat, 100);
  EXPECT_GT(listsRead, 300);
}

TEST(FlatReply, TakesPlainJsonOnlyAndReadsItAsJsoncppDoes) {
  struct Case {
    const char* text;
    bool flat;
  };
  // `flat` tells only whether the flat reader takes the text, not whether jsoncpp does. In the raw
  // strings a backslash stays a backslash, so "\n" there is a JSON escape; the cases with real
  // control or non-ASCII bytes use ordinary literals. Nine digits are taken and ten refused, even
  // for 1234567890, which fits an int.
  const Case cases[] = {
      {R"({"a":[1,-2,0,-0,999999999,true,false,null,"x y",{},[]]})", true},
      {" \t\r\n{ \"a\" : [ ] , \"a\" : { \"b\" : \"\xC3\xA9\" } }\n", true},
      {R"({"a":1234567890})", false},
      {R"({"a":1.5})", false},
      {R"({"a":1e3})", false},
      {R"({"a":007})", false},
      {R"({"a":-})", false},
      {R"({"a":"\n"})", false},
      {R"({"a\"":1})", false},
      {R"({"a":1,})", false},
      {R"({"a":[1,]})", false},
      {R"({"a":1} // note)", false},
      {R"({"a":1} x)", false},
      {R"([1,{"a":[]}])", true},
      {R"("text")", false},
      {"\xEF\xBB\xBF{}", false},
      {R"({"a":tru})", false},
      {R"({"a":nul})", false},
      {R"({"a" 1})", false},
      {R"({"a":1)", false},
      {R"({"a":"open)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    FlatReply flat;
    EXPECT_EQ(flat.Read(c.text), c.flat) << c.text;
    if (!c.flat) continue;
    Json::Value json;
    ASSERT_TRUE(ParseWithJsoncpp(c.text, json)) << c.text;
    ExpectSameValue(json, flat.Root(), c.text);
  }
  // Nesting deeper than the flat reader goes is left to jsoncpp.
  const std::string deep = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
  // The brackets balance, 100 arrays inside one object, so only the depth can be the reason for
  // refusing this text.
  EXPECT_FALSE(FlatReply().Read(deep));
}

}  // namespace
