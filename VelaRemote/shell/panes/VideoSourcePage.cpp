// The video-source page of the properties pane: one card input's name, type,
// place, video format, picture cut and picture adjustment, and a decoder
// input's status.
#include <cstdio>
#include <memory>

#include "AppState.h"
#include "CCardManager.h"
#include "LibraryRecords.h"
#include "NameTables.h"
#include "PropertiesLogic.h"
#include "ShellServices.h"

namespace {

// Besides the picture values, this bounds the clip spins and the VGA vertical row.
constexpr long long kPictureMax = 255;
constexpr long long kPhaseMax = 31;
constexpr int kClipMargin = 16;

std::wstring FormatOption(int mode, std::wstring_view name) {
  return std::to_wstring(mode) + L"-" + std::wstring(name);
}

std::wstring ModeName(int mode) {
  return mode == kVideoModeCustom ? LoadResString(500) : std::wstring(VideoModeName(mode));
}

// The mode number at the start of a "Video format" text ("%d-"); -1 when there is none.
int ParseModeNumber(const std::wstring& text) {
  // The text "12-" followed by a name gives 12. An empty text converts nothing, so the result is
  // -1, which the caller takes as no mode.
  int mode = -1;
  return std::swscanf(text.c_str(), L"%d-", &mode) == 1 ? mode : -1;
}

// The type text of an input, "DVI" shown and handled as "HDMI".
std::wstring InputTypeText(const S_VIDEO_PARAM& param) {
  // The page builder compares only with this text, so a DVI input gets the same rows as an HDMI
  // one: custom size, four picture values and phase.
  const std::wstring type = FieldText(param.Type);
  return type == L"DVI" ? L"HDMI" : type;
}

}  // namespace

// The unpacked frame, card, sub and port stay in members, because the change and undo handlers
// send their card calls to that address. An id that is no input source returns before anything is
// touched, leaving the page that was there.
void PropertiesLogic::ShowVideoSourceProperties(SOURCE_ID id) {
  if (!IsInputSource(id)) return;
  const PortSlot slot = UnpackPortSlot(id);
  frame_ = slot.frame, card_ = slot.card, sub_ = slot.sub, port_ = slot.port;
  StartPage(kPageVideoSource);
  BuildVideoSourcePage(id);
}

// Which rows exist depends on the input's type, so the handlers cannot count on finding each id. A
// decoder skips the format, cut and adjustment rows and gets the read-only status part at the end;
// other types return before it.
void PropertiesLogic::BuildVideoSourcePage(SOURCE_ID id) {
  // A failed query builds the page from a cleared record rather than from whatever memory held.
  S_VIDEO_PARAM param{};
  Vela_GetVideoParam(static_cast<int>(id), &param);
  const std::wstring type = InputTypeText(param);
  const bool mayEdit = TheAppState().userRole.VideoInput != 0;
  const bool decoder = type == L"IPDec" || type == L"4KDec";

  PropertyRow& base = AddTopGroup(366);
  PropertyRow& name = base.AddText(LoadResString(405), FieldText(param.FullName), LoadResString(419));
  name.id = kSignalName;
  name.editable = mayEdit;
  base.AddText(LoadResString(420), type, LoadResString(421));
  AddSlotLocation(base, {frame_, card_, sub_, port_});
  // Eight ports in a row share a DeviceID and four share a DeviceAddr. Port 13 gives 13 / 8 + 1 =
  // 2 and 80 + 2 * 3 = 86; port 16 starts again at address 80, with DeviceID 3.
  if (type == L"BNC") {
    base.AddNumber(L"DeviceID", port_ / 8 + 1);
    base.AddNumber(L"DeviceAddr", 80 + 2 * ((port_ / 4) % 4));
  }

  const int mode = param.VideoMode;
  // Kept after the record is gone: the clip and VGA limits and the VGA defaults in the undo are
  // worked out from this mode.
  videoMode_ = mode;
  if (!decoder) {
    PropertyRow& format = base.AddGroup(LoadResString(422));
    PropertyRow& manual = format.AddNumber(LoadResString(423), param.ManualVideoFormat == 1, LoadResString(424));
    manual.kind = PropertyRow::Kind::Flag;
    manual.id = kManualFormat;
    manual.editable = mayEdit;
    auto choice = std::make_unique<PropertyRow>();
    choice->kind = PropertyRow::Kind::Choice;
    choice->name = LoadResString(422);
    choice->description = LoadResString(425);
    choice->id = kVideoFormat;
    choice->editable = mayEdit;
    choice->enabled = param.ManualVideoFormat != 0;
    const VideoModeRow* row = FindVideoMode(mode);
    // The grid selects the option whose text equals this one, so both are put together by
    // FormatOption. The number in front is what ParseModeNumber reads back on a change. A mode
    // without a table row shows its own number.
    choice->text = FormatOption(row ? row->index : mode, ModeName(mode));
    for (int m = 0; m < kVideoModeChoices; ++m) choice->options.push_back(FormatOption(m, VideoModeName(m)));
    if (type == L"UHD" || type == L"HDMI")
      choice->options.push_back(FormatOption(kVideoModeCustom, LoadResString(500)));
    format.Add(std::move(choice));
    if (type == L"UHD" || type == L"HDMI") {
      const bool uhd = type == L"UHD";
      int customWidth = 0, customHeight = 0, uhdWidth = 0, uhdHeight = 0;
      // One call returns both custom sizes and takes no input id; the type decides which pair is
      // shown.
      Vela_GetViCustomWH(&customWidth, &customHeight, &uhdWidth, &uhdHeight);
      PropertyRow& w =
          format.AddSpin(LoadResString(375), uhd ? uhdWidth : customWidth, {}, kCustomWidth, 128, uhd ? 3840 : 1920);
      PropertyRow& h =
          format.AddSpin(LoadResString(376), uhd ? uhdHeight : customHeight, {}, kCustomHeight, 128, uhd ? 2160 : 1080);
      // The size can be read here but not edited, whatever the user's role.
      w.enabled = h.enabled = false;
    }

    // UndoVideoSource looks for the left clip row to decide whether there is a cut to reset, so
    // these four rows must be present or absent together.
    if (mode < kVideoModeNone) {
      PropertyRow& cut = AddTopGroup(426);
      const struct {
        unsigned name;
        int id;
        int value;
        unsigned description;
      } clips[] = {{427, kTopClip, param.TopClip, 431},
                   {428, kBottomClip, param.BottomClip, 432},
                   {429, kLeftClip, param.LeftClip, 433},
                   {430, kRightClip, param.RightClip, 434}};
      for (const auto& clip : clips) {
        // This range is fixed, whereas OnVideoSourceChanged applies limits that follow from the
        // size of the video mode.
        cut.AddSpin(LoadResString(clip.name), clip.value, LoadResString(clip.description), clip.id, 0, kPictureMax)
            .editable = mayEdit;
      }
    }

    PropertyRow& adjust = AddTopGroup(435);
    auto spin = [&](unsigned nameId, long long value, int rowId, long long max) {
      // Texts come in pairs, the description right after the name: 436 names the row and 437
      // describes it.
      adjust.AddSpin(LoadResString(nameId), value, LoadResString(nameId + 1), rowId, 0, max).editable = mayEdit;
    };
    // For a VGA input the record's Contrast, Hue and Saturation fields carry phase, horizontal and
    // vertical position. They get row ids of their own, so that a change goes to SetVgaParam and
    // not to SetViProperty.
    if (type == L"VGA") {
      spin(436, param.Bright, kBrightness, 15);
      spin(438, param.Contrast, kVgaPhase, kPhaseMax);
      // The position must stay below the part of the line outside the picture: a total of 2200
      // with a width of 1920 allows 0 to 279. The outer max keeps the upper bound from going
      // negative.
      spin(440, param.Hue, kVgaHorizontal, std::max(0, VideoModeHorizontalTotal(mode) - VideoModeWidth(mode) - 1));
      spin(442, param.Saturation, kVgaVertical, kPictureMax);
    } else if (type == L"BNC" || type == L"HDMI") {
      spin(436, param.Bright, kBrightness, kPictureMax);
      spin(444, param.Contrast, kContrast, kPictureMax);
      spin(446, param.Hue, kHue, kPictureMax);
      spin(448, param.Saturation, kSaturation, kPictureMax);
    }
    // HDMI gets this row after its four picture values; for UHD it is the only row in the group.
    if (type == L"UHD" || type == L"HDMI") spin(438, param.Phase, kPhase, kPhaseMax);
    return;
  }

  // The detail record is large (about 100 KB). The library fills only the
  // channels the controller lists: the rest, and the whole record after a
  // failed query, stay cleared, their channels marked free.
  auto detail = std::make_unique<S_DECODER_DETAIL>();
  *detail = S_DECODER_DETAIL{};
  // A cleared id would be 0, which the list below takes for a real channel; -1 is what it skips.
  for (S_DECODER_CHN& channel : detail->Chn) channel.ChnId = -1;
  for (S_DECODER_MP_CHN& sprite : detail->MpChn) sprite.MpChnId = -1;
  Vela_GetDecoderInfo(static_cast<int>(id), detail.get());
  PropertyRow& status = AddTopGroup(450);
  status.AddText(LoadResString(451), FieldText(detail->IP), LoadResString(452));
  status.AddNumber(LoadResString(453), detail->UseDecChns, LoadResString(454));
  status.AddNumber(LoadResString(516), detail->DecPicSize, LoadResString(518));
  status.AddNumber(LoadResString(455), detail->SubPicMode, LoadResString(456));
  status.AddNumber(LoadResString(457), detail->UsedMpChns, LoadResString(458));
  if (detail->Type == 2) {
    PropertyRow& channels = status.AddGroup(LoadResString(459));
    for (const S_DECODER_CHN& channel : detail->Chn) {
      if (channel.ChnId < 0) continue;
      channels.AddText(std::to_wstring(channel.ChnId), FieldText(channel.ChnName), FieldText(channel.ChnUrl));
    }
  } else if (detail->Type == 1 && detail->UsedMpChns > 0) {
    PropertyRow& sprites = status.AddGroup(LoadResString(460));
    // The count comes from the queried record, so it is capped before it serves as an index.
    const int used = std::min(detail->UsedMpChns, 64);
    for (int i = 0; i < used; ++i) {
      const S_DECODER_MP_CHN& sprite = detail->MpChn[i];
      // An entry still marked -1 shows text 461 in place of a sub-picture number.
      sprites.AddText(std::to_wstring(sprite.MpChnId),
                      sprite.MpChnId == -1 ? LoadResString(461) : std::to_wstring(sprite.SubPic), LoadResString(462));
    }
  }
}

// The card calls take whole sets of values, so a change to one row reads its related rows too and
// sends them all. Returning true makes the pane write the rows back into the grid, which shows
// corrected values; false leaves the grid alone.
bool PropertiesLogic::OnVideoSourceChanged(int id) {
  CCardManager& cards = TheCardManager();
  switch (id) {
    case kLeftClip:
    case kRightClip:
    case kTopClip:
    case kBottomClip: {
      // The limits leave 16 pixels of picture.
      const long long width = VideoModeWidth(videoMode_), height = VideoModeHeight(videoMode_);
      // Left is settled before right, and top before bottom, because the second limit depends on
      // the first. With a width of 1920 and a left cut of 1900, right may be at most 1920 - 16 -
      // 1900 = 4.
      const long long left = Limit(kLeftClip, 0, width - kClipMargin);
      const long long right = Limit(kRightClip, 0, width - kClipMargin - left);
      const long long top = Limit(kTopClip, 0, height - kClipMargin);
      const long long bottom = Limit(kBottomClip, 0, height - kClipMargin - top);
      // The call wants left, top, right, bottom, which is not the order in which the values are
      // read above.
      cards.SetViClip(frame_, card_, sub_, port_, static_cast<int>(left), static_cast<int>(top),
                      static_cast<int>(right), static_cast<int>(bottom));
      return true;
    }
    case kBrightness:
    case kContrast:
    case kHue:
    case kSaturation: {
      const int type = AdjustCardType();
      // Card types 1, 3 and 4 take brightness up to 255, the others up to 15.
      const long long brightness = Limit(kBrightness, 0, type == 1 || type == 3 || type == 4 ? kPictureMax : 15);
      long long contrast = 0, hue = 0, saturation = 0;
      // Type 5 has brightness only; the other three go out as 0, as they do in the undo.
      if (type != 5) {
        contrast = Limit(kContrast, 0, kPictureMax);
        hue = Limit(kHue, 0, kPictureMax);
        saturation = Limit(kSaturation, 0, kPictureMax);
      }
      cards.SetViProperty(frame_, card_, sub_, port_, static_cast<int>(brightness), static_cast<int>(contrast),
                          static_cast<int>(hue), static_cast<int>(saturation));
      return true;
    }
    case kVgaPhase:
    case kVgaHorizontal:
    case kVgaVertical: {
      const long long phase = Limit(kVgaPhase, 0, kPhaseMax);
      const long long horizontal =
          Limit(kVgaHorizontal, 0, VideoModeHorizontalTotal(videoMode_) - VideoModeWidth(videoMode_) - 1);
      const long long vertical = Limit(kVgaVertical, 0, kPictureMax);
      cards.SetVgaParam(frame_, card_, sub_, port_, static_cast<int>(phase), static_cast<int>(horizontal),
                        static_cast<int>(vertical));
      return true;
    }
    case kPhase:
      cards.SetViPhase(frame_, card_, sub_, port_, static_cast<int>(Limit(kPhase, 0, kPhaseMax)));
      return true;
    case kManualFormat:
    case kVideoFormat:
    case kCustomWidth:
    case kCustomHeight: {
      PropertyRow* format = Row(kVideoFormat);
      const int manual = Number(kManualFormat) ? 1 : 0;
      // The format list can be used only while the manual flag is set.
      if (format) format->enabled = manual != 0;
      const int mode = ParseModeNumber(format ? format->text : std::wstring());
      // SetViMode stands first so that it is called in any case. The remembered mode changes only
      // if that call succeeds with a manual, readable mode; otherwise later clip limits would rest
      // on a mode that was not set.
      if (cards.SetViMode(frame_, card_, sub_, port_, manual, mode) && manual && mode >= 0) videoMode_ = mode;
      return true;
    }
    case kSignalName: {
      PropertyRow* name = Row(kSignalName);
      // A name cannot be left blank: the port's name takes its place in the row, so the grid shows
      // what is sent to the card.
      if (name->text.empty()) name->text = cards.GetPortName(frame_, card_, sub_, port_);
      cards.SetViName(frame_, card_, sub_, port_, name->text);
      Shell().PostMainFrameNotify({MFN_REFRESH_INPUTS, {}});
      return true;
    }
    default: return false;
  }
}

// Undo sets fixed defaults, not the values from before the last edit. Each default goes both to
// the row and to the card, and the two must agree, since the pane then refreshes the grid from the
// rows. Rows missing from the current page are passed over.
void PropertiesLogic::UndoVideoSource() {
  CCardManager& cards = TheCardManager();
  auto set = [&](int id, long long value) {
    if (PropertyRow* row = Row(id)) row->number = value;
  };
  if (Row(kLeftClip)) {
    for (int id : {kLeftClip, kRightClip, kTopClip, kBottomClip}) set(id, 0);
    cards.SetViClip(frame_, card_, sub_, port_, 0, 0, 0, 0);
  }
  // A type not listed here has only its cut reset.
  switch (AddressCardType()) {
    case 1:
      set(kBrightness, 128), set(kContrast, 128), set(kHue, 0), set(kSaturation, 128), set(kPhase, 3);
      cards.SetViProperty(frame_, card_, sub_, port_, 128, 128, 0, 128);
      cards.SetViPhase(frame_, card_, sub_, port_, 3);
      break;
    case 9:
      set(kPhase, 24);
      cards.SetViPhase(frame_, card_, sub_, port_, 24);
      break;
    case 3:
    case 4:
      set(kBrightness, 128), set(kContrast, 100), set(kHue, 0), set(kSaturation, 128);
      cards.SetViProperty(frame_, card_, sub_, port_, 128, 100, 0, 128);
      break;
    case 5: {
      const VideoModeRow* row = FindVideoMode(videoMode_);
      // The VGA defaults come from the table row of the remembered mode, or are 0 when the table
      // has none.
      const int phase = row ? row->timing2[1] : 0, horizontal = row ? row->timing2[2] : 0,
                vertical = row ? row->timing2[3] : 0;
      set(kBrightness, 7), set(kVgaPhase, phase), set(kVgaHorizontal, horizontal), set(kVgaVertical, vertical);
      cards.SetVgaParam(frame_, card_, sub_, port_, phase, horizontal, vertical);
      cards.SetViProperty(frame_, card_, sub_, port_, 7, 0, 0, 0);
      break;
    }
    default: break;
  }
}
