// IP cameras and their groups as the controller keeps them: listing, reading
// one, adding, searching, removing, and moving cameras between groups.
#include <cstddef>
#include <cstring>
#include <string>

#include "Envelope.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// A text field is held as offset and size because a pointer to an array member carries the array's
// length in its type, so fields of different lengths could not share one table.
struct CameraText {
  const char* member;
  std::size_t offset;
  std::size_t size;
};
// The field's name doubles as its JSON member name: VELA_CAMERA_TEXT(Url) gives "Url" with the
// offset and size of IP_CAM_PARA::Url. The field must be a char array, since sizeof is taken as
// its capacity.
#define VELA_CAMERA_TEXT(field) {#field, offsetof(IP_CAM_PARA, field), sizeof(IP_CAM_PARA::field)}
// Used in both directions: a field listed here is read by FillCamera and sent by Vela_AddOneIpCam.
const CameraText kCameraTexts[] = {VELA_CAMERA_TEXT(Group),  VELA_CAMERA_TEXT(Name),     VELA_CAMERA_TEXT(Url),
                                   VELA_CAMERA_TEXT(AuxUrl), VELA_CAMERA_TEXT(AuthName), VELA_CAMERA_TEXT(AuthPwd)};
#undef VELA_CAMERA_TEXT

struct CameraInt {
  const char* member;
  int IP_CAM_PARA::*field;
};
// "Id" is the controller's: read, never sent.
const CameraInt kCameraInts[] = {{"TransferMode", &IP_CAM_PARA::TransferMode}, {"Width", &IP_CAM_PARA::Width},
                                 {"Height", &IP_CAM_PARA::Height},             {"AuxWidth", &IP_CAM_PARA::AuxWidth},
                                 {"AuxHeight", &IP_CAM_PARA::AuxHeight},       {"AuthMode", &IP_CAM_PARA::AuthMode}};

// The offset counts bytes, so the record is viewed as char before adding it.
char* TextField(IP_CAM_PARA& camera, const CameraText& text) { return reinterpret_cast<char*>(&camera) + text.offset; }

void FillCamera(const Json::Value& element, IP_CAM_PARA& camera) {
  for (const CameraText& text : kCameraTexts) Utf8ToAnsi(ReadText(element, text.member), TextField(camera, text), text.size);
  camera.Id = ReadInt(element, "Id");
  for (const CameraInt& value : kCameraInts) camera.*value.field = ReadInt(element, value.member);
}

// A text field read up to its NUL or its end.
std::string CameraTextToUtf8(const IP_CAM_PARA& camera, const CameraText& text) {
  const char* field = reinterpret_cast<const char*>(&camera) + text.offset;
  // The copy supplies the NUL that c_str() promises, even where the text fills its field to the
  // last byte.
  return AnsiToUtf8Long(std::string(field, strnlen(field, text.size)).c_str());
}

// A count of zero or less passes even with a null list, since the callers' loops then never touch
// it.
bool CheckList(const IP_CAM_PARA* list, int count, std::string& error) {
  if (count > 0 && !list) {
    error = "No cameras given for a list of " + std::to_string(count);
    return false;
  }
  return true;
}

int PostGroupCommand(const char* name, const char* group) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand(name);
    command["Group"] = AnsiToUtf8(group);
    return PostSimpleCommand(command, error);
  });
}

}  // namespace

VELA_API int Vela_GetAllIpCam(IP_CAM_PARA **list, int *count) {
  return RunCommandWithoutError([&] { return GetBareList("GetAllIpCam", list, count, FillCamera); });
}

VELA_API int Vela_GetAllIpCamGroup(IP_CAM_PARA **list, int *count) {
  return RunCommandWithoutError([&] {
    // An element here is the group's name itself, not an object, so Group is the one field filled
    // from it.
    return GetBareList("GetAllIpCamGroup", list, count,
                       [](const Json::Value& element, IP_CAM_PARA& camera) { Utf8ToAnsi(AsText(element), camera.Group); });
  });
}

VELA_API int Vela_GetOneIpCam(const char *name, IP_CAM_PARA *camera) {
  return RunCommand([&](std::string& error) {
    Json::Value reply;
    if (!GetAndParse("GetOneIpCam&Name=" + QueryValue(name), reply) || !CheckStatusKeepMessage(reply, error)) {
      return false;
    }
    // Filled apart from the caller's record, which thus stays as it was when the request or its
    // status fails. A null `camera` still makes the request and reports its outcome.
    IP_CAM_PARA read;
    std::memset(&read, 0, sizeof read);
    FillCamera(reply, read);
    if (camera) *camera = read;
    return true;
  });
}

VELA_API int Vela_AddOneIpCam(IP_CAM_PARA *camera) {
  return RunCommand([&](std::string& error) {
    // Refused before anything is sent, and with no text put in `error`.
    if (!camera) return false;
    Json::Value command = NewCommand("AddOneIpCam");
    for (const CameraText& text : kCameraTexts) command[text.member] = CameraTextToUtf8(*camera, text);
    for (const CameraInt& value : kCameraInts) command[value.member] = camera->*value.field;
    Json::Value reply;
    if (!PostAndParse(command, reply) || !CheckStatusKeepMessage(reply, error)) return false;
    // The caller's record is changed in this one field, and only after the controller has accepted
    // the camera.
    camera->Id = ReadInt(reply, "Id");
    return true;
  });
}

VELA_API int Vela_FindIpCam(S_FIND_IPCAM find) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("FindIpCam");
    command["IsNeedUser"] = find.IsNeedUser;
    // The name and password go out only when IsNeedUser is not zero; otherwise the command lacks
    // both members.
    if (find.IsNeedUser) {
      command["UserName"] = FieldToUtf8(find.UserName);
      command["Password"] = FieldToUtf8(find.Password);
    }
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_RemoveIpCam(IP_CAM_PARA *list, int count) {
  return RunCommand([&](std::string& error) {
    if (!CheckList(list, count, error)) return false;
    Json::Value command = NewCommand("RemoveIpCam");
    // Cameras are named by Name alone; the other fields of the records are not read. The first
    // append creates "CamList", so a count of 0 sends the command without that member.
    for (int i = 0; i < count; ++i) command["CamList"].append(FieldToUtf8(list[i].Name));
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_RemoveIpCamGroup(const char *group) { return PostGroupCommand("RemoveIpCamGroup", group); }

VELA_API int Vela_AddIpCamGroup(const char *group) { return PostGroupCommand("AddIpCamGroup", group); }

VELA_API int Vela_ChangeIpCamGroup(IP_CAM_PARA *list, int count) {
  return RunCommand([&](std::string& error) {
    if (!CheckList(list, count, error)) return false;
    // The first append turns this into an array of objects with "Name" and the new "Group". Unlike
    // in Vela_RemoveIpCam, "CamList" is present even for a count of 0, with the value null.
    Json::Value moves;  // null without cameras
    for (int i = 0; i < count; ++i) {
      Json::Value move(Json::objectValue);
      move["Name"] = FieldToUtf8(list[i].Name);
      move["Group"] = FieldToUtf8(list[i].Group);
      moves.append(move);
    }
    Json::Value command = NewCommand("ChangeIpCamGroup");
    command["CamList"] = moves;
    return PostSimpleCommand(command, error);
  });
}
