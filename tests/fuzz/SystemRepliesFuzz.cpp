// Replies to the system, network address, modal, modal-group and IP camera commands.
#include <cstring>

#include "ReplyFuzz.h"

using vela::fuzz::CallGuarded;

namespace {

// strnlen gives size when none of the size bytes is zero. A 20-byte field therefore passes with at
// most 19 characters, and nothing past the field is read.
void CheckTerminated(const char* text, std::size_t size) {
  if (strnlen(text, size) >= size) __builtin_trap();
}
// Takes the length from the array type, so it can't drift from the field's declaration. A plain
// pointer doesn't match here and needs the overload with a size.
template <std::size_t N>
void CheckTerminated(const char (&field)[N]) {
  CheckTerminated(field, N);
}

// A list of fixed text slots, checked and released.
template <std::size_t N>
void CheckNames(char (*list)[N], int count) {
  // Each step moves by a whole slot of N characters, so the slot width declared by the caller must
  // be the one the library fills: 512 for fonts and modals, 8 for ports.
  for (int i = 0; i < count; ++i) CheckTerminated(list[i]);
  if (count > 0) Vela_FreeModalList(list);
}

// Shared by the camera lists and the single-camera query, so both hold the texts to the same rule.
void CheckCamera(const IP_CAM_PARA& camera) {
  CheckTerminated(camera.Group);
  CheckTerminated(camera.Name);
  CheckTerminated(camera.Url);
  CheckTerminated(camera.AuxUrl);
  CheckTerminated(camera.AuthName);
  CheckTerminated(camera.AuthPwd);
}

// Takes over the list: after this call the caller's pointer is dangling when count was above zero,
// and must be set again before use.
void CheckCameras(IP_CAM_PARA* list, int count) {
  for (int i = 0; i < count; ++i) CheckCamera(list[i]);
  if (count > 0) Vela_FreeIPCList(list);
}

// This and the next structs give CallGuarded a type of exactly the size a call may fill, for calls
// that take a bare array instead of a record. Changing a length here changes the room the library
// is given.
struct DebugInfo {
  char text[102400];
};
struct MacText {
  char text[20];
};
struct Version {
  int parts[4];
};
struct Supplies {
  S_POWER_STATUS entries[VELA_POWER_SUPPLY_SLOTS];
};
struct ModalName {
  char text[512];
};

// Each entry stands alone: it makes its calls, checks what came back and releases it, so entries
// share no lists. Video and wall replies use tables of the same form.
const std::vector<std::function<void()>> kCalls = {
    [] {
      CallGuarded<DebugInfo>([](DebugInfo* info) {
        int result = Vela_GetDebugInfo("status", info->text);
        // The text is looked at only after a non-zero result; a failed call promises nothing about
        // the buffer. The result still goes back to CallGuarded.
        if (result) CheckTerminated(info->text);
        return result;
      });
    },
    [] { CallGuarded<Version>([](Version* version) { return Vela_GetVersion(version->parts); }); },
    [] {
      CallGuarded<MacText>([](MacText* mac) {
        int result = Vela_GetMacAddress(mac->text);
        if (result) CheckTerminated(mac->text);
        return result;
      });
    },
    [] {
      char(*fonts)[512] = nullptr;
      int count = 0;
      if (Vela_GetSysFonts(&fonts, &count)) CheckNames(fonts, count);
      char(*ports)[8] = nullptr;
      // count is used again here. That works because CheckNames has finished with the fonts, and a
      // failed call skips the check.
      if (Vela_GetCOMList(&ports, &count)) CheckNames(ports, count);
    },
    [] {
      CallGuarded<S_POWER_SWITCH_INFO>([](S_POWER_SWITCH_INFO* info) {
        int result = Vela_GetScreenPowerSwitchInfo(info);
        if (result) {
          CheckTerminated(info->PowerOff);
          CheckTerminated(info->PowerOn);
        }
        return result;
      });
    },
    [] { CallGuarded<S_SYSTEM_STATUS>([](S_SYSTEM_STATUS* status) { return Vela_GetSystemStatus(status); }); },
    [] { CallGuarded<Supplies>([](Supplies* supplies) { return Vela_GetPowerStatus(supplies->entries); }); },
    [] { CallGuarded<S_FRAME_STATUS>([](S_FRAME_STATUS* frame) { return Vela_GetFrameInfo(1, frame); }); },
    [] {
      int* modes = nullptr;
      int count = 0;
      if (Vela_GetDisplayModeList(&modes, &count) && count > 0) Vela_FreeDisplayModeList(modes);
      S_VIDEO_MODE_INFO* videoModes = nullptr;
      if (Vela_GetVideoModeList(&videoModes, &count) && count > 0) {
        for (int i = 0; i < count; ++i) CheckTerminated(videoModes[i].ModeName);
        Vela_FreeVideoModeList(videoModes);
      }
    },
    [] {
      CallGuarded<S_SERVER_IP>([](S_SERVER_IP* ip) {
        int result = Vela_GetServerIpAddr(ip);
        if (result) {
          CheckTerminated(ip->IP);
          CheckTerminated(ip->Gateway);
          CheckTerminated(ip->Mask);
        }
        return result;
      });
      CallGuarded<S_SUBFRAME_IP>([](S_SUBFRAME_IP* frames) {
        int result = Vela_GetSubFrameIpAddr(frames);
        if (result) {
          // Goes over the whole fixed array, so slots that the reply didn't fill must hold
          // terminated text too.
          for (const auto& entry : frames->SubList) CheckTerminated(entry.IP);
        }
        return result;
      });
    },
    [] {
      CallGuarded<ModalName>([](ModalName* name) {
        int result = Vela_GetCurrModal(1, name->text);
        if (result) CheckTerminated(name->text);
        return result;
      });
      char(*modals)[512] = nullptr;
      int count = 0;
      if (Vela_GetAllModals(1, &modals, &count)) CheckNames(modals, count);
    },
    [] {
      S_MODAL_GROUP* groups = nullptr;
      int count = 0;
      // On failure neither groups nor count is used, and nothing is released.
      if (!Vela_GetAllModalGroup(1, &groups, &count)) return;
      for (int i = 0; i < count; ++i) {
        const S_MODAL_GROUP& group = groups[i];
        // Both counts are checked before use. ModalCount bounds the loop below, so a value above
        // 256 has to stop here and not run on through ModalList.
        if (group.PlayDaysCount < 0 || group.PlayDaysCount > 7) __builtin_trap();
        if (group.ModalCount < 0 || group.ModalCount > 256) __builtin_trap();
        CheckTerminated(group.GroupName);
        CheckTerminated(group.StartTime);
        CheckTerminated(group.PlayDate);
        for (int k = 0; k < group.ModalCount; ++k) CheckTerminated(group.ModalList[k]);
      }
      if (count > 0) Vela_FreeModalGroupList(groups);
    },
    [] {
      IP_CAM_PARA* cameras = nullptr;
      int count = 0;
      if (Vela_GetAllIpCam(&cameras, &count)) CheckCameras(cameras, count);
      // The same pointer can be filled again because CheckCameras has already released the first
      // list.
      if (Vela_GetAllIpCamGroup(&cameras, &count)) CheckCameras(cameras, count);
    },
    [] {
      CallGuarded<IP_CAM_PARA>([](IP_CAM_PARA* camera) {
        int result = Vela_GetOneIpCam("gate", camera);
        if (result) CheckCamera(*camera);
        return result;
      });
      CallGuarded<IP_CAM_PARA>([](IP_CAM_PARA* camera) {
        // The record is input for this call, so it is cleared first: all its texts are then empty,
        // terminated strings.
        std::memset(camera, 0, sizeof *camera);
        return Vela_AddOneIpCam(camera);
      });
    },
    [] {
      // The results are ignored, since these commands hand back no data to check. They run before
      // the message query, so its text is read after them.
      Vela_RemoveAllSettings();
      Vela_ShutDownHost();
      Vela_LoadModal(1, "m");
      char* message = nullptr;
      Vela_GetLastErrorMsg(&message);
      // message is read whatever the query returned, so the query must have set it. The text must
      // end within 1024 bytes.
      if (strnlen(message, 1024) >= 1024) __builtin_trap();
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vela::fuzz::RunWithReply(data, size, kCalls);
}
