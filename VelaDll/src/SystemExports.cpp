// The controller as a machine: version, hardware address, debug console,
// shutdown and factory reset, the serial port that switches the screens, the
// state of its services, power supplies, fans and frames, and its lists of
// fonts, display modes and video modes. Most of these keep no last error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Envelope.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// Callers of Vela_GetDebugInfo must pass a buffer of at least this many bytes, because all of it
// is cleared whatever the length of the text.
constexpr std::size_t kDebugInfoSize = 102400;
// Six two-digit bytes and five underscores make 17 characters, 18 with the terminator.
constexpr std::size_t kMacAddressSize = 20;
// A port value the controller gives for a port without a signal.
constexpr int kNoSignal = 44;
// The type a frame reports for an empty slot or matrix.
constexpr int kEmptySlot = 15;

// A command of this family whose reply carries nothing but "Status".
bool PostForStatus(const Json::Value& command) {
  Json::Value reply;
  return PostAndParse(command, reply) && IsStatusOk(reply);
}

// A query whose reply must say "Ok" before its members are read.
bool GetOk(const std::string& parameters, Json::Value& reply) {
  return GetAndParse(parameters, reply) && IsStatusOk(reply);
}

// Ties a JSON member to its struct field, so that reading and writing the serial settings share
// one table and cannot drift apart.
struct NamedInt {
  const char* member;
  int S_POWER_SWITCH_INFO::*field;
};
const NamedInt kSerialMembers[] = {
    {"ComPort", &S_POWER_SWITCH_INFO::ComPort},
    {"ComBaudrate", &S_POWER_SWITCH_INFO::ComBaudrate},
    {"ComStopBit", &S_POWER_SWITCH_INFO::ComStopBit},
    {"ComParity", &S_POWER_SWITCH_INFO::ComParity},
};

// One pair of a port slot: which sub-card's inputs carry a signal.
void ReadPortEntry(const Json::Value& element, int (&slot)[4]) {
  const int type = ReadInt(element, "Type");
  // A slot is two pairs: SubId 1 owns slot[0] and slot[1], any other SubId owns slot[2] and
  // slot[3].
  const bool firstSub = ReadInt(element, "SubId") == 1;
  int* pair = firstSub ? slot : slot + 2;
  if (type == kEmptySlot) {
    // 3 marks an input that is not there, as opposed to 0 for no signal and 1 for a signal.
    pair[0] = pair[1] = 3;
    return;
  }
  const Json::Value& ports = ReadArray(element, "Ports");
  if (ports.size() == 2) {
    // The two ports are stored in reverse order: Ports [44, 7] gives the pair {1, 0}.
    pair[0] = AsInt(ports[1]) != kNoSignal ? 1 : 0;
    pair[1] = AsInt(ports[0]) != kNoSignal ? 1 : 0;
  } else {
    pair[0] = pair[1] = 0;
  }
  // Comes after the port values so that it overrides the first one: type 9 with Ports [7, 44]
  // would give {0, 1} and ends as {3, 1}.
  if (type == 9) pair[0] = 3;
  if (type == 4) {
    if (ports.size() == 16) {
      // Reads eight ports from `from`, which stays in bounds only because exactly 16 ports were
      // checked for. One port with a signal is enough for 1.
      auto anySignal = [&ports](unsigned from) {
        for (unsigned i = from; i < from + 8; ++i) {
          if (AsInt(ports[i]) != kNoSignal) return 1;
        }
        return 0;
      };
      // The two groups of eight are reported in the opposite pair. With SubId 1, ports 0 to 7
      // decide slot[2] and ports 8 to 15 decide slot[3], while slot[0] and slot[1] keep the 0 set
      // above for a count other than 2.
      int* other = firstSub ? slot + 2 : slot;
      other[0] = anySignal(0);
      other[1] = anySignal(8);
    } else {
      // Also clears the values that a type 4 entry with two ports was given above.
      pair[0] = pair[1] = 0;
    }
  }
}

}  // namespace

VELA_API int Vela_GetDebugInfo(const char *command, char *info) {
  // Every failure leaves an empty last-error text.
  return RunCommand([&](std::string&) {
    Json::Value reply;
    if (!GetAndParse("GetDebugInfo&DebugInfo=" + QueryValue(command), reply)) return false;
    if (!HasStatus(reply) || !IsStatusOk(reply)) return false;
    if (info) {
      // Reached only after a good reply, so a failed call leaves the caller's buffer as it was. A
      // null `info` still runs the command and reports its success.
      std::memset(info, 0, kDebugInfoSize);
      Utf8ToAnsi(ReadText(reply, "Info"), info, kDebugInfoSize);
    }
    return true;
  });
}

VELA_API int Vela_GetVersion(int version[4]) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!GetAndParse("GetVersion", reply)) return false;
    const Json::Value& parts = ReadArray(reply, "Version");
    // No status is checked here; an array of exactly four parts is what makes the reply valid.
    if (parts.size() != 4) return false;
    if (version) ReadIntSlots(parts, version, 4);
    return true;
  });
}

VELA_API int Vela_GetMacAddress(char address[20]) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!address || !GetOk("GetMacAddress", reply)) return false;
    // From here on a failure leaves an empty text, while a failed query leaves the old contents.
    std::memset(address, 0, kMacAddressSize);
    const Json::Value& bytes = ReadArray(reply, "Addr");
    if (bytes.size() < 6) return false;
    int values[6];
    for (unsigned i = 0; i < 6; ++i) {
      values[i] = AsInt(bytes[i]);
      // Anything but a byte is no hardware address, and would not fit the text.
      if (values[i] < 0 || values[i] > 255) return false;
    }
    // Bytes 0, 26 and 43, for instance, begin the text as "00_1A_2B".
    std::snprintf(address, kMacAddressSize, "%02X_%02X_%02X_%02X_%02X_%02X", values[0], values[1], values[2],
                  values[3], values[4], values[5]);
    return true;
  });
}

VELA_API int Vela_ShutDownHost(void) {
  return RunCommandWithoutError([] { return PostForStatus(NewCommand("ShutDown")); });
}

VELA_API int Vela_GetSysFonts(char (**list)[512], int *count) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!list || !count || !GetAndParse("GetSystemFontName", reply)) return false;
    // The reply itself is the list here, with no status to check, whereas Vela_GetCOMList takes
    // its list from a "List" member.
    CommitTextList(reply, list, count);
    return true;
  });
}

VELA_API int Vela_RemoveAllSettings(void) {
  return RunCommand([](std::string& error) { return PostSimpleCommand(NewCommand("RemoveAllSettings"), error); });
}

// Parity comes second, before the baud rate, unlike the order of the command below. All four are
// plain ints, so swapped arguments would still compile.
VELA_API int Vela_SetCOMPara(int comPort, int comParity, int comBaudrate, int comStopBit) {
  return RunCommandWithoutError([&] {
    Json::Value command = NewCommand("SetComParam");
    command["ComPort"] = comPort;
    command["ComBaudrate"] = comBaudrate;
    command["ComStopBit"] = comStopBit;
    command["ComParity"] = comParity;
    return PostForStatus(command);
  });
}

VELA_API int Vela_GetCOMList(char (**list)[8], int *count) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!list || !count || !GetOk("GetComList", reply)) return false;
    CommitTextList(ReadArray(reply, "List"), list, count);
    return true;
  });
}

VELA_API int Vela_GetScreenPowerSwitchInfo(S_POWER_SWITCH_INFO *info) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!GetOk("GetScreenPowerSwitchInfo", reply)) return false;
    // Filled apart from the caller's record, which therefore changes only after a good reply.
    S_POWER_SWITCH_INFO read;
    std::memset(&read, 0, sizeof read);
    for (const NamedInt& serial : kSerialMembers) read.*serial.field = ReadInt(reply, serial.member);
    Utf8ToAnsi(ReadText(reply, "PowerOff"), read.PowerOff);
    Utf8ToAnsi(ReadText(reply, "PowerOn"), read.PowerOn);
    if (info) *info = read;
    return true;
  });
}

VELA_API int Vela_SetScreenPowerSwitchInfo(S_POWER_SWITCH_INFO info) {
  return RunCommandWithoutError([&] {
    Json::Value command = NewCommand("SetScreenPowerSwitchInfo");
    for (const NamedInt& serial : kSerialMembers) command[serial.member] = info.*serial.field;
    command["PowerOff"] = FieldToUtf8(info.PowerOff);
    command["PowerOn"] = FieldToUtf8(info.PowerOn);
    return PostForStatus(command);
  });
}

VELA_API int Vela_GetSystemStatus(S_SYSTEM_STATUS *status) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!status || !GetOk("GetServerStatus", reply)) return false;
    // Not cleared first: the reserved field keeps what the caller put there.
    status->RemoteCtrlStatus = OnFlag(reply, "RemoteCtrlStatus");
    status->RemoteCtrlPort = ReadInt(reply, "RemoteCtrlPort");
    status->MediaStatus = OnFlag(reply, "MediaStatus");
    status->ComStatus = OnFlag(reply, "ComStatus");
    status->ComPort = ReadInt(reply, "ComPort");
    status->ComBaudrate = ReadInt(reply, "ComBaudrate");
    status->ComStopBit = ReadInt(reply, "ComStopBit");
    status->ComParity = ReadInt(reply, "ComParity");
    return true;
  });
}

VELA_API int Vela_ResetSystemServer(int serverType) {
  return RunCommandWithoutError([&] {
    Json::Value command = NewCommand("StartServer");
    // Any value other than 1 or 2, 0 and negatives included, restarts "ComServer".
    command["ServerName"] = serverType == 1 ? "RemoteServer" : serverType == 2 ? "MediaServer" : "ComServer";
    return PostForStatus(command);
  });
}

VELA_API int Vela_SetFan(int frameId, int rpm) {
  return RunCommandWithoutError([&] {
    Json::Value command = NewCommand("SetFanRpm");
    command["FrameId"] = frameId;
    command["Rpm"] = rpm;
    return PostForStatus(command);
  });
}

VELA_API int Vela_GetPowerStatus(S_POWER_STATUS *supplies) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!supplies || !GetAndParse("GetPowerStatus", reply)) return false;
    // Only the entries the reply carries are touched: the caller's array may
    // hold no more than its controller's supplies. Filled in a copy, so the
    // caller's entries change only once the whole reply was read.
    const unsigned count = std::min<unsigned>(ListSize(reply), VELA_POWER_SUPPLY_SLOTS);
    S_POWER_STATUS read[VELA_POWER_SUPPLY_SLOTS];
    // The copy starts with the caller's values so that entries skipped below are written back
    // unchanged.
    std::copy(supplies, supplies + count, read);
    bool any = false;
    for (unsigned i = 0; i < count; ++i) {
      const Json::Value& supply = reply[i];
      // Each supply has its own status. If the first of two fails, supplies[0] stays as it was,
      // supplies[1] is filled and the call succeeds; it fails when no supply is Ok.
      if (!IsStatusOk(supply)) continue;
      // The values are matched to the fields by position, so this order must follow the
      // declaration of S_POWER_STATUS.
      read[i] = S_POWER_STATUS{ReadInt(supply, "PowerStatus"),  ReadInt(supply, "Temperature"),
                               ReadInt(supply, "MainFanSpeed"), ReadInt(supply, "InputVoltage"),
                               ReadInt(supply, "DCCurrent"),    ReadInt(supply, "InputPower")};
      any = true;
    }
    std::copy(read, read + count, supplies);
    return any;
  });
}

VELA_API int Vela_GetFrameInfo(int frameId, S_FRAME_STATUS *status) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!status || !GetOk("GetFrameStatus&FrameId=" + std::to_string(frameId), reply)) return false;
    // Starts from the caller's record: matrix and port slots beyond those in the reply keep what
    // the caller had there, so clear the record first if old values would mislead.
    S_FRAME_STATUS read = *status;
    const Json::Value& fans = ReadObject(reply, "FanStatus");
    read.RpmPercent = ReadInt(fans, "RpmPercent");
    read.Fan1 = ReadInt(fans, "Fan1");
    read.Fan2 = ReadInt(fans, "Fan2");
    read.Fan3 = ReadInt(fans, "Fan3");
    const Json::Value& matrices = ReadArray(reply, "MatrixStatus");
    // Collapses the reported type to 2 for an empty matrix (15) and 1 for anything else.
    for (unsigned i = 0; i < matrices.size() && i < 8; ++i) read.MatrixStatus[i] = AsInt(matrices[i]) == kEmptySlot ? 2 : 1;
    const Json::Value& ports = ReadArray(reply, "PortStatus");
    // An entry usually sets only its own pair, and the slot's other two values stay the caller's.
    for (unsigned i = 0; i < ports.size() && i < VELA_FRAME_PORT_SLOTS; ++i) ReadPortEntry(ports[i], read.PortStatus[i]);
    *status = read;
    return true;
  });
}

VELA_API int Vela_GetDisplayModeList(int **list, int *count) {
  return RunCommandWithoutError([&] {
    // Wraps the mode number in a record for GetBareList to fill; holding a single int, the array
    // can be handed out as an array of int below.
    struct DisplayMode {
      int mode;
    };
    DisplayMode* modes = nullptr;
    if (!list || !GetBareList("GetDisplayModeList", &modes, count,
                              [](const Json::Value& element, DisplayMode& mode) { mode.mode = AsInt(element); })) {
      return false;
    }
    // With an empty list `*list` is not written, so callers must look at `*count` before they use
    // or free it.
    if (*count > 0) *list = reinterpret_cast<int*>(modes);
    return true;
  });
}

VELA_API int Vela_GetVideoModeList(S_VIDEO_MODE_INFO **list, int *count) {
  return RunCommandWithoutError([&] {
    return GetBareList("GetVideoModeInfo", list, count, [](const Json::Value& element, S_VIDEO_MODE_INFO& mode) {
      mode.ModeId = ReadInt(element, "ModeId");
      Utf8ToAnsi(ReadText(element, "ModeName"), mode.ModeName);
      mode.Width = ReadInt(element, "Width");
      mode.Height = ReadInt(element, "Height");
    });
  });
}
