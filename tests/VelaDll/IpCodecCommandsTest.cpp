// IP encoders and decoders against the simulated controller.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "GuardedRecord.h"
#include "RequestBody.h"
#include "SimVideo.h"

using namespace vela::test;

namespace {

// Copies the records into a vector and frees the export's list at once, so tests can keep and edit
// encoders without owning that memory.
std::vector<IP_ENC_PARA> AllEncoders() {
  IP_ENC_PARA* list = nullptr;
  int count = -1;
  EXPECT_EQ(Vela_GetAllIpEnc(&list, &count), 1);
  // A failed call leaves count at -1, which is treated as 0 here so that the range is empty rather
  // than reversed.
  std::vector<IP_ENC_PARA> encoders(list, list + (count > 0 ? count : 0));
  Vela_FreeIpEncList(list);
  return encoders;
}

// One GetAllDecoder call yields both parts: the settings shared by the decoders and the list of
// the decoders themselves.
struct Decoders {
  S_DECODER_GENERAL general;
  std::vector<S_DECODER_INFO> list;
};

Decoders AllDecoders() {
  Decoders decoders;
  S_DECODER_INFO* list = nullptr;
  int count = -1;
  EXPECT_EQ(Vela_GetAllDecoder(&decoders.general, &list, &count), 1);
  decoders.list.assign(list, list + (count > 0 ? count : 0));
  Vela_FreeDecoderList(list);
  return decoders;
}

}  // namespace

class IpCodecCommands : public ControllerTest {};

// Edits a copy of the first encoder, sends it and reads the list again, so that each field shows
// whether it was stored or ignored.
TEST_F(IpCodecCommands, EncoderSettingsRoundTrip) {
  ASSERT_TRUE(platform::SetAnsiCodePage("CP936"));
  LogInAsAdmin();
  std::vector<IP_ENC_PARA> encoders = AllEncoders();
  ASSERT_EQ(encoders.size(), 2u);
  IP_ENC_PARA encoder = encoders[0];
  EXPECT_EQ(encoder.Card, 3);
  EXPECT_EQ(encoder.ID, 1);
  EXPECT_EQ(encoder.Type, 1);
  EXPECT_EQ(encoder.SrcGroup, 1);
  EXPECT_STREQ(encoder.IpAddr, "127.0.10.21");
  EXPECT_EQ(encoder.Width, 1920);
  EXPECT_STREQ(encoder.SessionID, "stream1");

  // These four bytes must leave as the six UTF-8 bytes checked in the request, and come back as
  // the same four when the list is read.
  std::strcpy(encoder.EncName, "\xB4\xF3\xCC\xFC");  // 大厅 in code page 936
  std::strcpy(encoder.IpAddr, "127.0.10.99");
  std::strcpy(encoder.DNS2, "127.0.10.54");
  encoder.DHCP = 1;
  encoder.SrcGroup = 3;
  encoder.Mode = 2;
  encoder.Port = 8554;
  std::strcpy(encoder.SessionID, "lobby");
  encoder.Frame = encoder.Card = encoder.Sub = 9;  // where it sits is not the client's to change
  encoder.Width = 640;
  encoder.Height = 480;
  ASSERT_EQ(Vela_SetEncoderPara(encoder), 1) << LastError();
  // Frame, Card, Sub, Width and Height are missing from the expected set although the record
  // carries new values for them.
  Json::Value sent = SentJson(OnlyRequestFor("SetIpencPara"));
  EXPECT_EQ(MemberNames(sent), (std::set<std::string>{"Command", "ID", "Type", "SrcGroup", "EncName", "DHCP", "IpAddr",
                                                      "Gateway", "Mask", "DNS1", "DNS2", "Mode", "Port", "SessionID"}));
  EXPECT_EQ(sent["EncName"].asString(), "\xE5\xA4\xA7\xE5\x8E\x85");

  IP_ENC_PARA read = AllEncoders()[0];
  EXPECT_STREQ(read.EncName, encoder.EncName);
  EXPECT_STREQ(read.IpAddr, "127.0.10.99");
  EXPECT_STREQ(read.DNS2, "127.0.10.54");
  EXPECT_EQ(read.DHCP, 1);
  EXPECT_EQ(read.SrcGroup, 3);
  EXPECT_EQ(read.Mode, 2);
  EXPECT_EQ(read.Port, 8554);
  EXPECT_STREQ(read.SessionID, "lobby");
  // Card was set to 9 and the size to 640 by 480 before sending; the old values show that none of
  // that reached the controller.
  EXPECT_EQ(read.Card, 3);
  EXPECT_EQ(read.Width, 1920);
  EXPECT_EQ(read.Height, 1080);

  // Only an encoder of type 1 has a source group to set.
  sim.ClearRequests();
  // The second encoder is of another type, so its SrcGroup of 4 is left out of the request and
  // still reads 0 afterwards, though the call succeeds.
  IP_ENC_PARA other = AllEncoders()[1];
  other.SrcGroup = 4;
  ASSERT_EQ(Vela_SetEncoderPara(other), 1) << LastError();
  EXPECT_FALSE(SentJson(OnlyRequestFor("SetIpencPara")).isMember("SrcGroup"));
  EXPECT_EQ(AllEncoders()[1].SrcGroup, 0);

  // The ID picks the encoder to change, and no encoder has 77.
  other.ID = 77;
  EXPECT_EQ(Vela_SetEncoderPara(other), 0);
  EXPECT_EQ(LastError(), "Encoder not exist");
}

// Separates three outcomes: a reply that is no array gives an empty list, an HTTP error fails, and
// an array with odd entries is still read entry by entry.
TEST_F(IpCodecCommands, EncoderListReplies) {
  LogInAsAdmin();
  // A marker address that is never dereferenced; a list pointer still equal to it was not written.
  IP_ENC_PARA* const callers = reinterpret_cast<IP_ENC_PARA*>(0x40);
  // The last reply looks like a list, with its entries under numbered keys, but as an object it
  // counts as empty too.
  const char* const empty[] = {"[]", R"({"Status":"Error","Message":"x"})", R"({"0":{"ID":1},"1":{"ID":2}})"};
  for (const char* reply : empty) {
    sim.Script("GetAllIpEnc", {.body = reply});
    IP_ENC_PARA* list = callers;
    int count = -1;
    EXPECT_EQ(Vela_GetAllIpEnc(&list, &count), 1) << reply;
    EXPECT_EQ(count, 0) << reply;
    EXPECT_EQ(list, callers) << reply;
  }
  sim.Script("GetAllIpEnc", {.status = 500});
  IP_ENC_PARA* list = callers;
  int count = -1;
  EXPECT_EQ(Vela_GetAllIpEnc(&list, &count), 0);
  EXPECT_EQ(count, -1);

  // The address is cut to 15 characters, so 127.0.10.123456789012 ends after 123456, and the
  // session id to 1023. Width sent as text reads as 0, and the bare 7 becomes an entry with ID 0.
  sim.Script("GetAllIpEnc", {.body = R"([{"ID":5,"IpAddr":"127.0.10.123456789012","SessionID":")" +
                                     std::string(1500, 's') + R"(","Width":"wide"},7])"});
  ASSERT_EQ(Vela_GetAllIpEnc(&list, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0].ID, 5);
  EXPECT_STREQ(list[0].IpAddr, "127.0.10.123456");
  EXPECT_EQ(std::strlen(list[0].SessionID), 1023u);
  EXPECT_EQ(list[0].Width, 0);
  EXPECT_EQ(list[1].ID, 0);
  Vela_FreeIpEncList(list);
}

// Changes the shared settings and then one decoder, each through its own command, and reads both
// back with a single query.
TEST_F(IpCodecCommands, DecoderSettingsRoundTrip) {
  LogInAsAdmin();
  Decoders decoders = AllDecoders();
  EXPECT_EQ(decoders.general.UseInternalPort, 1);
  EXPECT_STREQ(decoders.general.Gateway, "127.0.10.1");
  ASSERT_EQ(decoders.list.size(), 2u);
  EXPECT_EQ(decoders.list[1].ViSub, 2);
  EXPECT_STREQ(decoders.list[1].IP, "127.0.10.32");
  EXPECT_STREQ(decoders.list[1].Name, "Decoder 2");

  S_DECODER_GENERAL general = decoders.general;
  general.DHCP = 1;
  general.UseInternalPort = 0;
  std::strcpy(general.Mask, "255.255.0.0");
  std::strcpy(general.DNS2, "127.0.10.54");
  ASSERT_EQ(Vela_SetDecoderGeneral(general), 1) << LastError();
  EXPECT_EQ(MemberNames(SentJson(OnlyRequestFor("SetDecoderGeneral"))),
            (std::set<std::string>{"Command", "DHCP", "UseInternalPort", "Gateway", "Mask", "DNS1", "DNS2"}));

  // Name is changed along with IP to show that just the address is sent: the expected members are
  // the four numbers that locate the decoder, and IP.
  S_DECODER_INFO decoder = decoders.list[1];
  std::strcpy(decoder.IP, "127.0.10.40");
  std::strcpy(decoder.Name, "renamed");
  ASSERT_EQ(Vela_SetSubDecoderList(decoder), 1) << LastError();
  EXPECT_EQ(MemberNames(SentJson(OnlyRequestFor("SetSubDecoderList"))),
            (std::set<std::string>{"Command", "Frame", "Card", "Sub", "ViSub", "IP"}));

  Decoders read = AllDecoders();
  EXPECT_EQ(read.general.DHCP, 1);
  EXPECT_EQ(read.general.UseInternalPort, 0);
  // Gateway and DNS1 were sent back unchanged along with the edited fields, so they must survive
  // the update.
  EXPECT_STREQ(read.general.Gateway, "127.0.10.1");
  EXPECT_STREQ(read.general.Mask, "255.255.0.0");
  EXPECT_STREQ(read.general.DNS1, "127.0.10.53");
  EXPECT_STREQ(read.general.DNS2, "127.0.10.54");
  EXPECT_STREQ(read.list[1].IP, "127.0.10.40");
  EXPECT_STREQ(read.list[1].Name, "Decoder 2") << "the name is not the client's to change";
  EXPECT_STREQ(read.list[0].IP, "127.0.10.31");

  // ViSub is part of what identifies a decoder, so a value that no decoder has is refused even
  // though Frame, Card and Sub match.
  decoder.ViSub = 9;
  EXPECT_EQ(Vela_SetSubDecoderList(decoder), 0);
  EXPECT_EQ(LastError(), "Decoder not exist");
}

TEST_F(IpCodecCommands, DecoderListReplies) {
  LogInAsAdmin();
  S_DECODER_INFO* const callers = reinterpret_cast<S_DECODER_INFO*>(0x40);
  // The pattern fill shows whether a failed call wrote anything, and the guard bytes whether a
  // successful one wrote past the record.
  GuardedRecord<S_DECODER_GENERAL> general;
  S_DECODER_INFO* list = callers;
  int count = -1;

  // The error reply carries a DHCP value on purpose: the status decides, so the value must not
  // reach the record.
  sim.Script("GetAllDecoder", {.body = R"({"Status":"Error","Message":"no decoder card","DHCP":1})"});
  EXPECT_EQ(Vela_GetAllDecoder(general.get(), &list, &count), 0);
  EXPECT_EQ(LastError(), "no decoder card");
  EXPECT_TRUE(general.Untouched());
  EXPECT_EQ(count, -1);

  // UseInternalPort and DNS2 are absent from this reply. They must read as 0 and an empty string,
  // not as the pattern bytes the record still held.
  sim.Script("GetAllDecoder", {.body = R"({"Status":"Ok","DHCP":1,"Gateway":"127.0.10.1","DecoderList":{"0":{}}})"});
  ASSERT_EQ(Vela_GetAllDecoder(general.get(), &list, &count), 1);
  EXPECT_EQ(general->DHCP, 1);
  EXPECT_EQ(general->UseInternalPort, 0);
  EXPECT_STREQ(general->Gateway, "127.0.10.1");
  EXPECT_STREQ(general->DNS2, "");
  EXPECT_EQ(count, 0) << "an object where the list belongs is an empty list";
  EXPECT_EQ(list, callers);

  // The first entry lacks ViSub, which then reads as 0, and has a name of 600 characters, cut to
  // 511.
  sim.Script("GetAllDecoder", {.body = R"({"Status":"Ok","DecoderList":[{"Frame":1,"Card":2,"Sub":1,"IP":"a",)"
                                       R"("Name":")" + std::string(600, 'n') + R"("},{"Frame":1,"ViSub":3}]})"});
  ASSERT_EQ(Vela_GetAllDecoder(general.get(), &list, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0].ViSub, 0) << "a controller that does not report the channel";
  EXPECT_EQ(std::strlen(list[0].Name), 511u);
  EXPECT_EQ(list[1].ViSub, 3);
  EXPECT_TRUE(general.GuardIntact());
  Vela_FreeDecoderList(list);
}

// Covers a normal decoder, one without picture-in-picture, lists that are too long, failures, and
// lists of the wrong type.
TEST_F(IpCodecCommands, DecoderChannels) {
  LogInAsAdmin();
  // Kept on the heap for its size: the 64 channel URLs of 1024 bytes take 64 KB by themselves.
  auto detail = std::make_unique<GuardedRecord<S_DECODER_DETAIL>>();
  ASSERT_EQ(Vela_GetDecoderInfo(0x100, detail->get()), 1) << LastError();
  EXPECT_EQ(OnlyRequestFor("GetDecoderInfo").target, "/index2.html?Command=GetDecoderInfo&DecoderId=256");
  // Refers to the record itself, so after the next GetDecoderInfo call into the same buffer it
  // shows the new contents.
  S_DECODER_DETAIL& read = **detail;
  EXPECT_EQ(read.Type, 1);
  EXPECT_STREQ(read.IP, "127.0.10.31");
  EXPECT_EQ(read.UseDecChns, 3);
  EXPECT_EQ(read.SubPicMode, 4);
  EXPECT_EQ(read.UsedMpChns, 2);
  EXPECT_EQ(read.Chn[2].ChnId, 2);
  EXPECT_STREQ(read.Chn[2].ChnName, "stream2");
  EXPECT_STREQ(read.Chn[2].ChnUrl, "rtsp://127.0.10.21:554/stream2");
  // Unused entries are marked with -1 because 0 is a valid channel number. ASSERT stops at the
  // first wrong entry instead of reporting dozens.
  for (int i = 3; i < 64; ++i) {
    ASSERT_EQ(read.Chn[i].ChnId, -1) << i;
    ASSERT_STREQ(read.Chn[i].ChnName, "") << i;
  }
  EXPECT_EQ(read.MpChn[1].MpChnId, 1);
  EXPECT_EQ(read.MpChn[1].SubPic, 2);
  EXPECT_EQ(read.MpChn[2].MpChnId, -1);
  EXPECT_EQ(read.MpChn[2].SubPic, -1);
  EXPECT_TRUE(detail->GuardIntact());

  // Only type 1 has picture-in-picture channels, whatever the reply lists.
  ASSERT_EQ(Vela_GetDecoderInfo(0x101, detail->get()), 1) << LastError();
  EXPECT_EQ(read.Type, 2);
  // The buffer still held the two sprites of the previous decoder, so this also shows that old
  // entries are overwritten.
  for (const S_DECODER_MP_CHN& sprite : read.MpChn) {
    ASSERT_EQ(sprite.MpChnId, -1);
    ASSERT_EQ(sprite.SubPic, -1);
  }

  // Longer lists keep their first 64 entries; the record ends there.
  std::string channels, sprites;
  // Seventy entries are six more than the arrays hold, and each URL of 1100 characters is longer
  // than its field, so both limits are tested at once.
  for (int i = 0; i < 70; ++i) {
    channels += (i ? "," : "") + (R"({"ChnId":)" + std::to_string(i) + R"(,"ChnUrl":")" + std::string(1100, 'u') + "\"}");
    sprites += (i ? "," : "") + (R"({"MpChnId":)" + std::to_string(i) + R"(,"SubPic":)" + std::to_string(i) + "}");
  }
  sim.Script("GetDecoderInfo", {.body = R"({"Status":"Ok","Type":1,"DecoderChnList":[)" + channels +
                                        R"(],"MpChnList":[)" + sprites + "]}"});
  auto full = std::make_unique<GuardedRecord<S_DECODER_DETAIL>>();
  ASSERT_EQ(Vela_GetDecoderInfo(5, full->get()), 1);
  // Earlier requests of this test are still recorded, hence the look at the last one.
  EXPECT_EQ(sim.RequestsFor("GetDecoderInfo").back().target, "/index2.html?Command=GetDecoderInfo&DecoderId=5");
  EXPECT_EQ((*full)->Chn[63].ChnId, 63);
  EXPECT_EQ(std::strlen((*full)->Chn[63].ChnUrl), 1023u);
  EXPECT_EQ((*full)->MpChn[63].SubPic, 63);
  EXPECT_TRUE(full->GuardIntact());

  // Failures leave the caller's record alone.
  auto untouched = std::make_unique<GuardedRecord<S_DECODER_DETAIL>>();
  EXPECT_EQ(Vela_GetDecoderInfo(77, untouched->get()), 0);
  EXPECT_EQ(LastError(), "Decoder not exist");
  // The text ends one closing brace short, so it cannot be parsed although it begins with an Ok
  // status. The message of the previous failure must be cleared as well.
  sim.Script("GetDecoderInfo", {.body = R"({"Status":"Ok","DecoderChnList":{"0":{"ChnId":1}})"});
  EXPECT_EQ(Vela_GetDecoderInfo(0x100, untouched->get()), 0) << "not JSON";
  EXPECT_EQ(LastError(), "");
  EXPECT_TRUE(untouched->Untouched());

  // A channel list of another type is an empty list.
  sim.Script("GetDecoderInfo", {.body = R"({"Status":"Ok","Type":1,"DecoderChnList":{"0":{"ChnId":1}},"MpChnList":7})"});
  // The record still holds the pattern from the failed calls, so every -1 found below was written
  // by this call.
  ASSERT_EQ(Vela_GetDecoderInfo(0x100, untouched->get()), 1);
  EXPECT_EQ((*untouched)->Chn[0].ChnId, -1);
  EXPECT_EQ((*untouched)->MpChn[0].MpChnId, -1);
}
