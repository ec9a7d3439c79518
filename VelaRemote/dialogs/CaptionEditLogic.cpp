#include "CaptionEditLogic.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "CWindowManager.h"
#include "DataFolder.h"
#include "DialogFields.h"
#include "GlobalHelpers.h"
#include "ShellServices.h"
#include "VelaDll.h"
#include "platform/FileIo.h"
#include "platform/TextCodec.h"

namespace {

constexpr unsigned kSpeedTexts[] = {221, 222, 223, 224, 225};
// Direction items: their text and their data, the text mode in the low byte
// (1 left scroll, 3 roll up) and for left scrolling the row in the second (0 top, 2 bottom).
constexpr struct {
  unsigned text;
  int data;
} kDirections[] = {{218, 0x001}, {219, 0x201}, {220, 0x003}};
constexpr int kRollUp = 3;
constexpr int kRollUpIndex = 2;

constexpr unsigned kContentEmptyText = 226;
constexpr unsigned kNameInvalidText = 227;
constexpr unsigned kNameTooLongText = 505;
constexpr unsigned kContentTooLongText = 506;
constexpr unsigned kNotSavedText = 581;

}  // namespace

const std::vector<std::wstring>& CaptionEditLogic::SizeItems() {
  static const std::vector<std::wstring> items = {L"20",  L"22",  L"24",  L"26",  L"28",  L"36",  L"48",
                                                  L"72",  L"100", L"120", L"150", L"180", L"200", L"240",
                                                  L"280", L"330", L"380", L"430", L"480", L"530", L"600"};
  return items;
}

std::vector<std::wstring> CaptionEditLogic::SpeedTexts() {
  std::vector<std::wstring> texts;
  for (unsigned id : kSpeedTexts) texts.push_back(LoadResString(id));
  return texts;
}

std::vector<std::wstring> CaptionEditLogic::DirectionTexts() {
  std::vector<std::wstring> texts;
  for (const auto& direction : kDirections) texts.push_back(LoadResString(direction.text));
  return texts;
}

CaptionEditLogic::CaptionEditLogic(int screen, std::wstring name) : screen_(screen), existing_(!name.empty()) {
  fields.name = std::move(name);
}

void CaptionEditLogic::Init(const std::wstring& defaultFace) {
  if (!existing_) {
    fields.fontName = defaultFace;
    return;
  }
  CWindowManager& windows = TheWindowManager();
  fields.content = windows.ReadCaptionText(fields.name);
  S_CAPTION_INFO caption;
  windows.LoadCaption(screen_, fields.name, &caption, 0);
  fields.topPosition = static_cast<unsigned>(std::max(caption.TopPostion, 0));
  // The size as stored, also one the size box does not list.
  fields.fontSize = std::to_wstring(caption.FontSize);
  fields.textColor = caption.TextColor;
  fields.backgroundColor = caption.BGColor;
  fields.fontName = caption.FontName;
  fields.direction = caption.TextMode == kRollUp ? kRollUpIndex : caption.LeftScrollPos == 0 ? 0 : 1;
  fields.speed = std::clamp(caption.ScrollSpeed, 0, static_cast<int>(std::size(kSpeedTexts)) - 1);
}

std::vector<std::wstring> CaptionEditLogic::FaceChoices(std::vector<std::wstring> machineFaces) const {
  if (!fields.fontName.empty() &&
      std::find(machineFaces.begin(), machineFaces.end(), fields.fontName) == machineFaces.end()) {
    machineFaces.push_back(fields.fontName);
  }
  std::sort(machineFaces.begin(), machineFaces.end());
  machineFaces.erase(std::unique(machineFaces.begin(), machineFaces.end()), machineFaces.end());
  return machineFaces;
}

bool CaptionEditLogic::Apply() {
  ShellServices& shell = Shell();
  fields.topPosition = std::min(fields.topPosition, kMaxTopPosition);
  if (fields.content.empty()) {
    shell.ShowMessageBox(LoadResString(kContentEmptyText), MessageIcon::None);
    return false;
  }
  fields.name = RemoveBlanks(fields.name);
  // Within its bytes a text is within its characters too: no character takes less than a byte.
  if (!FitsAnsiField<sizeof(S_OSD_TEXT::Name)>(fields.name)) {
    shell.ShowMessageBox(LoadResString(kNameTooLongText), MessageIcon::None);
    return false;
  }
  if (!FitsAnsiField<sizeof(S_OSD_TEXT::Text)>(fields.content)) {
    shell.ShowMessageBox(LoadResString(kContentTooLongText), MessageIcon::None);
    return false;
  }
  if (!IsValidCaptionName(fields.name)) {
    shell.ShowMessageBox(LoadResString(kNameInvalidText), MessageIcon::None);
    return false;
  }
  if (std::optional<std::wstring> failed = WriteFiles()) {
    shell.ShowMessageBox(LoadResString(kNotSavedText) + *failed, MessageIcon::Error);
    return false;
  }
  return true;
}

std::optional<std::wstring> CaptionEditLogic::WriteFiles() const {
  // Apply has refused a name that cannot be a file name.
  const std::optional<DataFileName> name = DataFileName::Checked(fields.name);
  if (!name) return fields.name;
  const std::wstring textFile = CaptionFilePath(*name, L".txt");
  if (!platform::ReplaceFile(platform::NativePath(textFile), "\xFF\xFE" + platform::WideToUtf16Le(fields.content))) {
    return textFile;
  }
  // The other keys of the section (the caption's place, its alpha) belong to the window manager
  // and stay. A new file is UTF-16 text, which keeps a face the code page lacks as it is.
  const int data = kDirections[std::clamp(fields.direction, 0, kRollUpIndex)].data;
  const int textMode = (data & 0xFF) == kRollUp ? kRollUp : 1;
  std::vector<std::pair<std::wstring, std::wstring>> keys = {{L"CapName", fields.name},
                                                             {L"TextMode", std::to_wstring(textMode)}};
  // Rolling up leaves the row of an earlier left scroll as it was.
  if (textMode == 1) keys.emplace_back(L"LeftScrollPos", std::to_wstring((data >> 8) & 0xFF));
  keys.insert(keys.end(), {{L"TextColor", std::to_wstring(fields.textColor)},
                           {L"BGColor", std::to_wstring(fields.backgroundColor)},
                           {L"FontName", fields.fontName},
                           {L"FontSize", fields.fontSize},
                           {L"TopPostion", std::to_wstring(fields.topPosition)},
                           {L"ScrollSpeed", std::to_wstring(fields.speed)}});
  if (!WriteCaptionSettings(*name, keys)) return CaptionFilePath(*name, L".cap");
  return std::nullopt;
}
