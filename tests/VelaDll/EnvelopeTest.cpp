/*
 * Checks the layer between the library's exports and the wire without any controller: commands are
 * rendered to JSON, literal replies are parsed and read member by member, and text is converted
 * between the code page and UTF-8. RunCommand turns a command body's result or exception into 1 or
 * 0 and a last error, and CommitList turns a JSON array into a list the caller must free. The code
 * page and the last error outlive a single call, so a test sets the page it depends on and
 * produces its own message before reading one.
 */
#include "Envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "VelaDll.h"
#include "platform/TextCodec.h"

using namespace vela;

namespace {

// Sets the code page again after each test, so that a page chosen by one, such as CP936, does not
// decide how the next converts its text.
class Envelope : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetAnsiCodePage(""); }
};

// Returns a copy, so an earlier result does not change when a later command replaces the message.
// A null pointer reads as "<null>", which keeps it apart from an empty message.
std::string LastError() {
  char* text = nullptr;
  Vela_GetLastErrorMsg(&text);
  return text ? text : "<null>";
}

}  // namespace

TEST_F(Envelope, LastErrorIsEmptyBeforeAnyFailure) {
  // Runs in a fresh process, so no earlier test has failed a command in it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if the call replaced the marker address with a pointer to an empty
  // string. A null pointer gives 1, and a pointer left alone would be read at address 1 and crash.
  EXPECT_EXIT(
      {
        char* text = reinterpret_cast<char*>(1);
        Vela_GetLastErrorMsg(&text);
        std::exit(text && *text == '\0' ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Envelope, CommandIsStyledJsonSortedByNameWithRawUtf8) {
  Json::Value command = NewCommand("Login");
  command["UserName"] = "\xE7\x94\xA8\xE6\x88\xB7";  // 用户
  command["Password"] = "d47674ac2c7e54972b55dccb0338e717";
  command["ScreenGroup"].append(1);
  command["ScreenGroup"].append(0);
  EXPECT_EQ(RenderCommand(command),
            "{\n"
            "\t\"Command\" : \"Login\",\n"
            "\t\"Password\" : \"d47674ac2c7e54972b55dccb0338e717\",\n"
            "\t\"ScreenGroup\" : \n"
            "\t[\n"
            "\t\t1,\n"
            "\t\t0\n"
            "\t],\n"
            "\t\"UserName\" : \"\xE7\x94\xA8\xE6\x88\xB7\"\n"
            "}\n");
}

TEST_F(Envelope, ReplyIsParsedUpToItsFirstNul) {
  Json::Value reply;
  // The length is given because the constructor would otherwise stop at the first NUL and leave
  // nothing to ignore. It counts 15 bytes of JSON, the NUL, 7 bytes of garbage and the literal's
  // own terminator: 24.
  std::string body("{\"Status\":\"Ok\"}\0garbage", 24);
  ASSERT_TRUE(ParseReply(body, reply));
  EXPECT_TRUE(IsStatusOk(reply));
  EXPECT_FALSE(ParseReply("{\"Status\":", reply));
  EXPECT_FALSE(ParseReply("", reply));
}

TEST_F(Envelope, StatusMustBeExactlyOk) {
  struct Case {
    const char* body;
    bool ok;
    const char* message;
  };
  const Case cases[] = {
      {R"({"Status":"Ok"})", true, ""},
      {R"({"Status":"ok","Message":"lower case"})", false, "lower case"},
      {R"({"Status":"Ok "})", false, ""},
      {R"({"Status":1,"Message":"wrong type"})", false, "wrong type"},
      {R"({"Message":"no status"})", false, "no status"},
      {R"({"Status":"Fail","Message":42})", false, ""},
      {R"(["Status","Ok"])", false, ""},
  };
  for (const Case& c : cases) {
    Json::Value reply;
    // Every body here is valid JSON, even the array, so what fails below is the status check and
    // not the parser.
    ASSERT_TRUE(ParseReply(c.body, reply)) << c.body;
    // Starts with a text so that a failure without a usable message is seen to empty it, not
    // merely to leave it alone.
    std::string error = "untouched";
    EXPECT_EQ(CheckStatusKeepMessage(reply, error), c.ok) << c.body;
    if (!c.ok) {
      EXPECT_EQ(error, c.message) << c.body;
    }
  }
}

TEST_F(Envelope, MembersOfTheWrongTypeReadAsAbsent) {
  Json::Value reply;
  ASSERT_TRUE(ParseReply(R"({"i":7,"neg":-3,"d":2.9,"big":4294967296,"s":"7","b":true,"n":null,
                             "arr":[1,2],"obj":{"x":1},"text":"abc"})",
                         reply));
  EXPECT_EQ(ReadInt(reply, "i"), 7);
  EXPECT_EQ(ReadInt(reply, "neg"), -3);
  // A fraction is cut towards zero, not rounded: 2.9 gives 2.
  EXPECT_EQ(ReadInt(reply, "d"), 2);
  // 4294967296 is 2 to the 32nd and does not fit an int. It reads as 0, as a missing member does,
  // so a caller cannot tell either from a real 0.
  EXPECT_EQ(ReadInt(reply, "big"), 0);
  EXPECT_EQ(ReadInt(reply, "s"), 0);
  EXPECT_EQ(ReadInt(reply, "b"), 1);
  EXPECT_EQ(ReadInt(reply, "n"), 0);
  EXPECT_EQ(ReadInt(reply, "arr"), 0);
  EXPECT_EQ(ReadInt(reply, "missing"), 0);
  EXPECT_EQ(ReadText(reply, "text"), "abc");
  EXPECT_EQ(ReadText(reply, "i"), "");
  EXPECT_EQ(ReadArray(reply, "arr").size(), 2u);
  EXPECT_EQ(ReadArray(reply, "obj").size(), 0u) << "an object where a list is expected is an empty list";
  EXPECT_EQ(ReadArray(reply, "text").size(), 0u);
  EXPECT_EQ(ReadInt(ReadObject(reply, "obj"), "x"), 1);
  // The null value can be passed on to the other readers: as the last lines show, reading from
  // something that is not an object gives 0 or empty text and does not throw.
  EXPECT_TRUE(ReadObject(reply, "arr").isNull());
  Json::Value notAnObject(5);
  EXPECT_EQ(ReadInt(notAnObject, "i"), 0);
  EXPECT_EQ(ReadText(notAnObject, "text"), "");
}

// Records of many fields find their members in one walk over the object; it
// must find what a look-up of each name finds, whatever the object holds.
TEST_F(Envelope, MembersFoundInOneWalkAreThoseFoundOneByOne) {
  // Names that are starts of others, and bytes above 0x7F, which order after every ASCII byte.
  const std::string_view pool[] = {"",  "A", "Po", "Port", "PortsArray",        "Ports", "Type",
                                   "Z", "a", "z",  "\x7F", "\xC3\xA9t\xC3\xA9", "\xC3"};
  // A fixed seed, so that each run goes through the same 500 rounds and a failure can be repeated
  // by its round number.
  std::mt19937 random(11);
  for (int round = 0; round < 500; ++round) {
    Json::Value object(Json::objectValue);
    for (const std::string_view name : pool) {
      if (random() % 2) object[std::string(name)] = static_cast<int>(random() % 1000);
    }
    std::vector<std::string_view> names;
    for (const std::string_view name : pool) {
      // Chosen independently of the object's members, so rounds mix names that are present, names
      // that are missing and members nobody asks for, which the walk has to step over.
      if (random() % 3) names.push_back(name);
    }
    // The walk relies on ascending names, and the pool is not in order: "PortsArray" stands before
    // "Ports". string_view compares bytes as unsigned, which puts those above 0x7F last.
    std::sort(names.begin(), names.end());
    // Filled with a non-null pointer, so a slot that is not written for a missing name counts as a
    // wrong find.
    std::vector<const Json::Value*> found(names.size(), &object);
    FindMembers(object, names.data(), names.size(), found.data());
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string name(names[i]);
      ASSERT_EQ(found[i] != nullptr, HasMember(object, name.c_str())) << "round " << round << " " << name;
      if (found[i]) {
        // Compares addresses: the result must point at the member inside the object, not at an
        // equal value elsewhere.
        EXPECT_EQ(found[i], object.find(name.data(), name.data() + name.size())) << name;
      }
    }
  }
  constexpr std::string_view kOrdered[] = {"Bright", "Port", "Ports", "Type"};
  constexpr std::string_view kOutOfOrder[] = {"Port", "Bright"};
  // Checked while compiling, which shows that a constant name table can have its order proved at
  // build time.
  static_assert(MembersInOrder(kOrdered) && !MembersInOrder(kOutOfOrder));
  const Json::Value notAnObject(Json::arrayValue);
  // Four non-null slots, all of which must be cleared when the value is not an object.
  const Json::Value* none[4] = {&notAnObject, &notAnObject, &notAnObject, &notAnObject};
  FindMembers(notAnObject, kOrdered, none);
  EXPECT_EQ(std::count(std::begin(none), std::end(none), nullptr), 4);
}

TEST_F(Envelope, TextThatDoesNotFitTheWireFailsInsteadOfSendingNothing) {
  ASSERT_TRUE(platform::SetAnsiCodePage("UTF-8"));
  // 1023 bytes pass and 1024 throw; the long variant has the same edge at 10239 and 10240.
  EXPECT_EQ(AnsiToUtf8(std::string(1023, 'a').c_str()).size(), 1023u);
  EXPECT_THROW(AnsiToUtf8(std::string(1024, 'a').c_str()), TextTooLong);
  EXPECT_EQ(AnsiToUtf8Long(std::string(10239, 'a').c_str()).size(), 10239u);
  EXPECT_THROW(AnsiToUtf8Long(std::string(10240, 'a').c_str()), TextTooLong);
  EXPECT_EQ(AnsiToUtf8(nullptr), "");
  // 342 Chinese characters are 684 bytes in CP936 but 1026 in UTF-8.
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  std::string chinese;
  for (int i = 0; i < 342; ++i) chinese += "\xD6\xD0";
  // The limit applies to the converted text, so the length of the code page string alone does not
  // tell whether it fits.
  EXPECT_THROW(AnsiToUtf8(chinese.c_str()), TextTooLong);

  // RunCommand treats this exception differently from others: the failure comes with a text for
  // the user, where a plain runtime_error leaves the last error empty.
  int result = RunCommand([&](std::string&) {
    AnsiToUtf8(std::string(2000, 'a').c_str());
    return true;
  });
  EXPECT_EQ(result, 0);
  EXPECT_NE(LastError().find("too long"), std::string::npos) << LastError();
}

TEST_F(Envelope, FieldOfACallersRecordIsReadWithinItsSize) {
  // The array's size bounds the read. Without that bound, conversion would run past the record's
  // field in search of a terminator.
  char field[4] = {'a', 'b', 'c', 'd'};  // no NUL inside
  EXPECT_EQ(FieldToUtf8(field), "abcd");
}

// The order matters, since each step looks at what the one before left: the message must survive
// the success before a failure without text can be seen to empty it.
TEST_F(Envelope, LastErrorFollowsTheExportRules) {
  EXPECT_EQ(RunCommand([](std::string& error) {
              error = "Controller says no";
              return false;
            }),
            0);
  EXPECT_EQ(LastError(), "Controller says no");
  // A success leaves the earlier message in place.
  EXPECT_EQ(RunCommand([](std::string&) { return true; }), 1);
  EXPECT_EQ(LastError(), "Controller says no");
  // A failure without text (transport, parsing) empties it.
  EXPECT_EQ(RunCommand([](std::string&) { return false; }), 0);
  EXPECT_EQ(LastError(), "");
  // An exception never leaves; it is a failure without text.
  EXPECT_EQ(RunCommand([](std::string& error) -> bool {
              // Text assigned before the throw is dropped, so a half-made message never reaches
              // the caller.
              error = "partial";
              throw std::runtime_error("boom");
            }),
            0);
  EXPECT_EQ(LastError(), "");
  // Exports that keep no last error leave it alone.
  SetLastErrorText("kept");
  EXPECT_EQ(RunCommandWithoutError([]() -> bool { throw std::bad_alloc(); }), 0);
  EXPECT_EQ(LastError(), "kept");
}

TEST_F(Envelope, LastErrorIsHandedOutInTheCodePageAndBounded) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  SetLastErrorText("\xE7\x94\xA8\xE6\x88\xB7\xE4\xB8\x8D\xE5\xAD\x98\xE5\x9C\xA8");  // 用户不存在
  // Five characters, 15 bytes in UTF-8, come back as 10 bytes in CP936.
  EXPECT_EQ(LastError(), "\xD3\xC3\xBB\xA7\xB2\xBB\xB4\xE6\xD4\xDA");
  // An over-long message is cut at 1023 bytes on a character boundary.
  std::string longMessage;
  for (int i = 0; i < 400; ++i) longMessage += "\xE4\xB8\xAD";  // 1200 bytes of UTF-8
  SetLastErrorText(longMessage);
  std::string handedOut = LastError();
  // The cut is made on the UTF-8 form and the conversion comes after it, so the caller gets 682
  // bytes and not 1023.
  EXPECT_EQ(handedOut.size(), 2u * 341);  // 341 whole characters fit in 1023 bytes of UTF-8
}

TEST_F(Envelope, QueryValuesArePercentEncodedUtf8) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  EXPECT_EQ(QueryValue("a b&c=d"), "a%20b%26c%3Dd");
  // Converted first and then escaped byte by byte: the two CP936 bytes become three in UTF-8 and
  // so three escapes.
  EXPECT_EQ(QueryValue("\xD6\xD0"), "%E4%B8%AD");
  EXPECT_EQ(QueryValue("Admin_1.x~-"), "Admin_1.x~-");
}

// The release functions differ in name only as far as a caller is concerned: each must take a list
// of any record type. Records of 1200 and 512 bytes are used to show that the size plays no part.
TEST_F(Envelope, AnyFreeNameReleasesAnyList) {
  struct Wide {
    int values[300];
  };
  struct Text {
    char name[512];
  };
  void (*const frees[])(void*) = {
      Vela_FreeComList,       Vela_FreeDecoderList,   Vela_FreeDisplayModeList, Vela_FreeFontList,
      Vela_FreeIPCList,       Vela_FreeIpEncList,     Vela_FreeModalGroupList,  Vela_FreeModalList,
      Vela_FreeOsdTextList,   Vela_FreeOsdTextScrollParaList, Vela_FreeUsersList, Vela_FreeVideoList,
      Vela_FreeVideoModeList, Vela_FreeVideoTreeList, Vela_FreeWindowList,      Vela_FreeWindowRectList,
  };
  for (auto release : frees) {
    Wide* wide = AllocateList<Wide>(3);
    // The last value of the last record, so the zero fill is checked at the far end of the
    // allocation.
    EXPECT_EQ(wide[2].values[299], 0) << "lists start zero-filled";
    release(wide);
    release(AllocateList<Text>(1));
    release(nullptr);
  }
}

TEST_F(Envelope, CommitListHandsOverOnlyAWholeList) {
  struct Record {
    int value;
  };
  Json::Value array(Json::arrayValue);
  for (int i = 0; i < 3; ++i) array.append(i * 10);
  // A marker address that is never read through; it shows whether the caller's pointer was
  // written.
  Record* list = reinterpret_cast<Record*>(0x1);
  int count = -1;
  CommitList(array, &list, &count, [](const Json::Value& element, Record& record) { record.value = AsInt(element); });
  ASSERT_EQ(count, 3);
  EXPECT_EQ(list[2].value, 20);
  FreeList(list);

  // An element that cannot be read leaves the caller's count and pointer untouched.
  list = reinterpret_cast<Record*>(0x1);
  count = -1;
  EXPECT_THROW(CommitList(array, &list, &count,
                          [](const Json::Value& element, Record&) {
                            // Thrown at the third element, after two records were read, so a list
                            // that is partly filled exists at that moment and must not be handed
                            // over.
                            if (AsInt(element) == 20) throw std::runtime_error("bad element");
                          }),
               std::runtime_error);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(list, reinterpret_cast<Record*>(0x1));

  // An empty reply list gives a count of 0 and leaves the pointer as the caller set it.
  CommitList(Json::Value(Json::arrayValue), &list, &count, [](const Json::Value&, Record&) {});
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, reinterpret_cast<Record*>(0x1));
}

TEST_F(Envelope, ListsLargerThanAnyControllerHoldsAreRefused) {
  struct Big {
    // 128 KiB a record, so 512 records make exactly 64 MiB and the 513th goes over it.
    char bytes[131072];
  };
  Json::Value many(Json::arrayValue);
  for (int i = 0; i < 513; ++i) many.append(Json::Value(Json::objectValue));  // 64 MiB and one record
  Big* list = nullptr;
  int count = -1;
  // Run as a command so that the refusal can be read as the last error; the count and pointer must
  // stay as the caller set them.
  EXPECT_EQ(RunCommand([&](std::string&) {
              CommitList(many, &list, &count, [](const Json::Value&, Big&) {});
              return true;
            }),
            0);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(list, nullptr);
  EXPECT_NE(LastError().find("Reply list too long"), std::string::npos) << LastError();

  many.resize(512);  // exactly the bound
  ASSERT_EQ(RunCommand([&](std::string&) {
              CommitList(many, &list, &count, [](const Json::Value&, Big&) {});
              return true;
            }),
            1);
  EXPECT_EQ(count, 512);
  FreeList(list);
}
