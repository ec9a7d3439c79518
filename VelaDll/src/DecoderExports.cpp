// The IP decoder cards: the network settings they share, their list, the
// channels of one decoder, and the changes of the shared settings and of one
// decoder's entry.
#include <cstring>
#include <memory>
#include <string>

#include "Envelope.h"
#include "NetworkMembers.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// The decoder type that has picture-in-picture channels.
constexpr int kTypeWithMpChannels = 1;

// Serves as PendingList's fill for one element of "DecoderList". The record arrives zero-filled,
// so a missing number reads 0, and a text too long for its field is cut without failing the list.
void ReadDecoder(const Json::Value& element, S_DECODER_INFO& decoder) {
  decoder.Frame = ReadInt(element, "Frame");
  decoder.Card = ReadInt(element, "Card");
  decoder.Sub = ReadInt(element, "Sub");
  // A controller that does not report the channel leaves it 0.
  decoder.ViSub = ReadInt(element, "ViSub");
  Utf8ToAnsi(ReadText(element, "IP"), decoder.IP);
  Utf8ToAnsi(ReadText(element, "Name"), decoder.Name);
}

// Channel tables hold 64 entries; a longer reply list keeps its first 64.
template <class Entry, std::size_t N, class Fill>
void ReadChannels(const Json::Value& array, Entry (&entries)[N], Fill&& fill) {
  unsigned i = 0;
  for (const Json::Value& element : array) {
    // The bound is tested before the write, so a 65th element ends the loop instead of landing
    // past the table. Entries beyond a shorter list keep what the caller of this function put
    // there.
    if (i == N) break;
    fill(element, entries[i++]);
  }
}

}  // namespace

VELA_API int Vela_GetAllDecoder(S_DECODER_GENERAL *general, S_DECODER_INFO **list, int *count) {
  return RunCommand([&](std::string& error) {
    if (!general || !list || !count) return false;
    Json::Value reply;
    if (!GetAndParse("GetAllDecoder", reply) || !CheckStatusKeepMessage(reply, error)) return false;
    S_DECODER_GENERAL shared;
    std::memset(&shared, 0, sizeof shared);
    ReadNetworkMembers(reply, shared);
    shared.UseInternalPort = ReadInt(reply, "UseInternalPort");
    // Reading the list can throw, for instance when it is too long. Done before `*general` is
    // assigned, such a failure leaves all of the caller's outputs untouched.
    PendingList<S_DECODER_INFO> decoders(ReadArray(reply, "DecoderList"), ReadDecoder);
    *general = shared;
    // With no decoders this sets `*count` to 0 and leaves `*list` as it was, so callers must look
    // at the count first. Otherwise the array passes to the caller.
    decoders.CommitTo(list, count);
    return true;
  });
}

VELA_API int Vela_GetDecoderInfo(int decoderId, S_DECODER_DETAIL *detail) {
  return RunCommand([&](std::string& error) {
    if (!detail) return false;
    Json::Value reply;
    if (!GetAndParse("GetDecoderInfo&DecoderId=" + std::to_string(decoderId), reply) ||
        !CheckStatusKeepMessage(reply, error)) {
      return false;
    }
    // The reply is gathered in a heap record that is freed on every way out, and copied over the
    // caller's only once complete.
    auto read = std::make_unique<S_DECODER_DETAIL>();
    std::memset(read.get(), 0, sizeof *read);
    read->Type = ReadInt(reply, "Type");
    Utf8ToAnsi(ReadText(reply, "IP"), read->IP);
    read->UseDecChns = ReadInt(reply, "UseDecChns");
    read->DecPicSize = ReadInt(reply, "DecPicSize");
    read->SubPicMode = ReadInt(reply, "SubPicMode");
    read->UsedMpChns = ReadInt(reply, "UsedMpChns");
    // An entry whose identifier is -1 is free.
    for (S_DECODER_CHN& channel : read->Chn) channel.ChnId = -1;
    // Must stand between the memset, which would turn the marks into 0, and ReadChannels, which
    // overwrites them. With three channels in the reply, entries 0 to 2 are filled and 3 to 63
    // stay -1.
    for (S_DECODER_MP_CHN& channel : read->MpChn) channel.MpChnId = channel.SubPic = -1;
    ReadChannels(ReadArray(reply, "DecoderChnList"), read->Chn, [](const Json::Value& element, S_DECODER_CHN& channel) {
      channel.ChnId = ReadInt(element, "ChnId");
      Utf8ToAnsi(ReadText(element, "ChnName"), channel.ChnName);
      Utf8ToAnsi(ReadText(element, "ChnUrl"), channel.ChnUrl);
    });
    // For any other type the list is not even looked at, and the whole MpChn table keeps its -1
    // marks.
    if (read->Type == kTypeWithMpChannels) {
      ReadChannels(ReadArray(reply, "MpChnList"), read->MpChn, [](const Json::Value& element, S_DECODER_MP_CHN& channel) {
        channel.MpChnId = ReadInt(element, "MpChnId");
        channel.SubPic = ReadInt(element, "SubPic");
      });
    }
    *detail = *read;
    return true;
  });
}

// Sends all the shared settings at once, with no range check here. To change one of them, start
// from the record Vela_GetAllDecoder gives, or the others are overwritten too.
VELA_API int Vela_SetDecoderGeneral(S_DECODER_GENERAL general) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("SetDecoderGeneral");
    AddNetworkMembers(command, general);
    command["UseInternalPort"] = general.UseInternalPort;
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_SetSubDecoderList(S_DECODER_INFO decoder) {
  return RunCommand([&](std::string& error) {
    // The name is the controller's; it is not changed here.
    Json::Value command = NewCommand("SetSubDecoderList");
    command["Frame"] = decoder.Frame;
    command["Card"] = decoder.Card;
    command["Sub"] = decoder.Sub;
    command["ViSub"] = decoder.ViSub;
    // FieldToUtf8 stops at the end of the field, so an address that fills it without a NUL is not
    // read beyond it.
    command["IP"] = FieldToUtf8(decoder.IP);
    return PostSimpleCommand(command, error);
  });
}
