// Captions (OSD text): the global caption switch with its colour, font and
// size; the captions stored on the controller and those shown on a screen
// group; the scroll tables; and sending, importing, closing and clearing captions.
#include <cstring>
#include <string>

#include "Envelope.h"
#include "VelaDll.h"

using namespace vela;

namespace {

// "Control" by CAPTION_CTRL_CODE, from 1.
const char* const kCaptionControls[] = {"Show", "Hide", "SetColor", "SetFont", "IncSize", "DecSize"};

// A caption shown on the wall, as "GetCurrentOSD" lists it. The line count,
// line height and bitmap flag are the client's and are not read back.
void FillShownCaption(const Json::Value& element, S_OSD_TEXT& caption) {
  Utf8ToAnsi(ReadText(element, "Name"), caption.Name);
  Utf8ToAnsi(ReadText(element, "Text"), caption.Text);
  Utf8ToAnsi(ReadText(element, "TextColor"), caption.TextColor);
  Utf8ToAnsi(ReadText(element, "BgColor"), caption.BgColor);
  Utf8ToAnsi(ReadText(element, "FontName"), caption.FontName);
  caption.TopPostion = ReadInt(element, "TopPostion");
  caption.ScrollDir = ReadInt(element, "ScrollDir");
  caption.ScrollSpeed = ReadInt(element, "ScrollSpeed");
  caption.Alpha = ReadInt(element, "Alpha");
  caption.FontSize = ReadInt(element, "FontSize");
  ReadIntSlots(ReadArray(element, "ScrRange"), caption.ScrRange);
}

// A stored caption's name is its key: one that does not fit its field whole,
// terminator included, is left empty rather than cut into another name.
void FillStoredCaption(const Json::Value& element, S_OSD_TEXT& caption) {
  if (!Utf8ToAnsi(AsText(element), caption.Name)) std::memset(caption.Name, 0, sizeof caption.Name);
}

// The scroll tables are the reply itself.
int GetScrollTable(const char* name, S_OSD_SCROLL_PARA** list, int* count) {
  return RunCommandWithoutError([&] {
    return GetBareList(name, list, count, [](const Json::Value& element, S_OSD_SCROLL_PARA& entry) {
      entry.Id = ReadInt(element, "Id");
      Utf8ToAnsi(ReadText(element, "Name"), entry.Name);
    });
  });
}

// The caption lists need the verdict "Ok" and read "List".
template <class Fill>
bool GetCaptionList(const std::string& parameters, S_OSD_TEXT** list, int* count, Fill fill, std::string& error) {
  if (!list || !count) return false;
  Json::Value reply;
  if (!GetAndParse(parameters, reply) || !CheckStatusKeepMessage(reply, error)) return false;
  CommitList(ReadArray(reply, "List"), list, count, fill);
  return true;
}

int PostCaptionName(const char* name, int screenGroup, const S_OSD_TEXT& caption) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand(name);
    command["ScrGroup"] = screenGroup;
    command["Name"] = FieldToUtf8(caption.Name);
    return PostSimpleCommand(command, error);
  });
}

}  // namespace

VELA_API int Vela_CaptionCtrl(S_CAPTION_PARA para) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("CaptionCtrl");
    if (para.Show >= CAPTION_CTRL_SHOW && para.Show <= CAPTION_CTRL_DEC_SIZE) {
      command["Control"] = kCaptionControls[para.Show - 1];
    }
    if (para.Show == CAPTION_CTRL_SET_COLOR) command["Color"] = FieldToUtf8(para.Color);
    if (para.Show == CAPTION_CTRL_SET_FONT) command["FontName"] = FieldToUtf8(para.FontName);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_GetCaptionParam(S_CAPTION_PARA *para) {
  return RunCommandWithoutError([&] {
    Json::Value reply;
    if (!GetAndParse("GetCaptionParam", reply)) return false;
    S_CAPTION_PARA read;
    std::memset(&read, 0, sizeof read);
    const std::string show = ReadText(reply, "Show");
    read.Show = show == "On" ? 1 : show == "Off" ? 2 : 0;
    Utf8ToAnsi(ReadText(reply, "FontName"), read.FontName);
    Utf8ToAnsi(ReadText(reply, "Color"), read.Color);
    read.FontSize = ReadInt(reply, "FontSize");
    if (para) *para = read;
    return true;
  });
}

VELA_API int Vela_GetOsdTextList(S_OSD_TEXT **list, int *count) {
  return RunCommand([&](std::string& error) {
    return GetCaptionList("GetOsdTextList", list, count, FillStoredCaption, error);
  });
}

VELA_API int Vela_GetCurrentOSD(int screenGroup, S_OSD_TEXT **list, int *count) {
  return RunCommand([&](std::string& error) {
    return GetCaptionList("GetCurrentOSD&ScreenGroup=" + std::to_string(screenGroup), list, count, FillShownCaption,
                          error);
  });
}

VELA_API int Vela_GetScrollDirection(S_OSD_SCROLL_PARA **list, int *count) {
  return GetScrollTable("GetScrollDirection", list, count);
}

VELA_API int Vela_GetScrollSpeed(S_OSD_SCROLL_PARA **list, int *count) {
  return GetScrollTable("GetScrollSpeed", list, count);
}

VELA_API int Vela_SetOsdText(int screenGroup, S_OSD_TEXT text) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("SetOsdText");
    command["ScrGroup"] = screenGroup;
    command["Name"] = FieldToUtf8(text.Name);
    command["Text"] = FieldToUtf8(text.Text);
    command["TextColor"] = FieldToUtf8(text.TextColor);
    command["BgColor"] = FieldToUtf8(text.BgColor);
    command["TopPostion"] = text.TopPostion;
    command["ScrollDir"] = text.ScrollDir;
    command["ScrollSpeed"] = text.ScrollSpeed;
    command["Alpha"] = text.Alpha;
    command["FontSize"] = text.FontSize;
    command["TextLine"] = text.TextLine;
    command["RowHeight"] = text.RowHeight;
    command["FontName"] = FieldToUtf8(text.FontName);
    command["SendBits"] = text.SendBits;
    command["ScrRange"] = IntArray(text.ScrRange);
    return PostSimpleCommand(command, error);
  });
}

VELA_API int Vela_ImportOsdText(int screenGroup, S_OSD_TEXT text) {
  return PostCaptionName("ImportOsdText", screenGroup, text);
}

VELA_API int Vela_CloseOsdText(int screenGroup, S_OSD_TEXT text) {
  return PostCaptionName("CloseOsdText", screenGroup, text);
}

VELA_API int Vela_ClearOsdText(int screenGroup) {
  return RunCommand([&](std::string& error) {
    Json::Value command = NewCommand("ClearOsdText");
    command["ScrGroup"] = screenGroup;
    return PostSimpleCommand(command, error);
  });
}
