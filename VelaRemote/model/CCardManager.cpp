/*
 * Keeps local copies of what the controller reports (card tree, sources, decoders, encoders,
 * outputs and caption settings) and answers lookups from them, so an answer is as recent as the
 * last load. The loaders fetch through the Vela library, copy its lists and give them back to it.
 * The input setters change the local record and send the same change on, turning positions counted
 * from 0 into positions counted from 1. Whatever talks to the controller passes RequireConnection
 * first. Caption changes meet in SendCaptionControl, which can also redraw the name pictures.
 */
#include "CCardManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "AppState.h"
#include "CIpCamManager.h"
#include "DataFolder.h"
#include "GlobalHelpers.h"
#include "LabelPicture.h"
#include "LibraryRecords.h"
#include "NameTables.h"
#include "ShellServices.h"

namespace {

constexpr unsigned kPortText = 107;
constexpr unsigned kNoCardText = 108;
constexpr unsigned kCardText = 110;
constexpr int kNoCardType = 15;
constexpr int kActiveSourceWidth = 1280;
constexpr int kActiveSourceHeight = 720;
constexpr int kCvFallbackWidth = 1280;
constexpr int kCvFallbackHeight = 720;
constexpr std::size_t kPreviewUrlBytes = 1024;

bool InRange(int value, int count) { return value >= 0 && value < count; }

// The comparison is bounded by the field, so a name that fills it without a terminating zero is
// not read past its end.
bool SameName(const S_ACTIVE_VIDEO& a, const S_ACTIVE_VIDEO& b) { return strncmp(a.Name, b.Name, sizeof a.Name) == 0; }

// Whether a source of `from` that `belongs` is missing from `to` or named
// otherwise there (the first entry of `to` with its id counts).
template <class Belongs>
bool AnyComeOrRenamed(const std::vector<S_ACTIVE_VIDEO>& from, const std::vector<S_ACTIVE_VIDEO>& to, Belongs belongs) {
  for (const S_ACTIVE_VIDEO& source : from) {
    if (!belongs(static_cast<SOURCE_ID>(source.Id))) continue;
    auto same = std::find_if(to.begin(), to.end(), [&](const S_ACTIVE_VIDEO& other) { return other.Id == source.Id; });
    if (same == to.end() || !SameName(source, *same)) return true;
  }
  return false;
}

template <class Belongs>
bool SourcesDiffer(const std::vector<S_ACTIVE_VIDEO>& fresh, const std::vector<S_ACTIVE_VIDEO>& stored,
                   Belongs belongs) {
  // Both directions are needed: the first finds sources that are new or renamed, the second those
  // that have gone. With ids 1, 2 stored and 1 fresh, the second alone reports a change.
  return AnyComeOrRenamed(fresh, stored, belongs) || AnyComeOrRenamed(stored, fresh, belongs);
}

// A size of a source: both sides positive and within an int.
bool TakeSize(long long width, long long height, int& outWidth, int& outHeight) {
  // The sides come in as long long so that a product too large for an int is seen here: 1920 times
  // 2000000 is 3840000000 and is refused. The outputs stay untouched then.
  if (width < 1 || height < 1 || width > INT_MAX || height > INT_MAX) return false;
  outWidth = static_cast<int>(width);
  outHeight = static_cast<int>(height);
  return true;
}

// How many inputs of a card have name pictures, by the types of its first
// sub-card: four of a quad-input card, one of a UHD card, 32 of a BNC card;
// none of a card whose second type is that of the IP decoder (or the 4K one).
int NamedInputs(const S_SUB_CARD_INFO& sub) {
  const int type = sub.CardType;
  if (type == 1 || type == 5 || type == 6 || type == 7) return sub.CardType2 == 7 ? 0 : 4;
  if (type == 9 || type == 21) return sub.CardType2 == 21 ? 0 : 1;
  if (type == 3 || type == 4) return 32;
  return 0;
}

void DebugLine(const char* text) { std::fprintf(stderr, "Error: %s\n", text); }

}  // namespace

// The zeroed tree has frame number 0, so HasFrames answers false until a load brings a frame.
CCardManager::CCardManager() : tree_(std::make_unique<S_VIDEO_TREE>()) { std::memset(tree_.get(), 0, sizeof *tree_); }

CCardManager::~CCardManager() = default;

// --- loading from the controller -------------------------------------------------------------

void CCardManager::ReloadVideoTree() {
  if (!RequireConnection()) return;
  activeVideos_.clear();
  // The library fills a copy, which the tree becomes once the call has ended:
  // the worker never writes what the windows may be drawing meanwhile.
  auto fresh = std::make_unique<S_VIDEO_TREE>(*tree_);
  // Slots the reply does not fill keep these marks; a reply with a tree clears everything first.
  fresh->IsChange = 0;
  S_FRAME_INFO& frame = fresh->Frames[0];
  // The mark -1 fails the test in HasFrames, so a frame the reply leaves out counts as absent even
  // if the old tree had it.
  frame.Frame = -1;
  for (S_CARD_INFO& card : frame.Cards) {
    card.Card = -1;
    for (S_SUB_CARD_INFO& sub : card.SubCards) {
      sub.CardType = -1;
      for (S_VIDEO_PARAM& port : sub.Ports) port.Port = -1;
    }
  }
  cvSettings_.clear();
  S_CV_SETTING* list = nullptr;
  int count = 0;
  Vela_GetVideoTreeList(fresh.get(), &list, &count);
  *tree_ = *fresh;  // in place: what holds a frame of the tree keeps holding it
  // The list has to be taken over before the next line gives its memory back to the library.
  cvSettings_ = TakeList(list, count);
  Vela_FreeVideoTreeList(list);
  // Posted last, so that a window reacting to the notice finds both the new tree and the new
  // cvSettings_.
  Shell().PostMainFrameNotify(MainFrameNotice{MFN_REFRESH_INPUTS, {}});
}

void CCardManager::LoadActiveVideo(bool& inputsChanged, bool& othersChanged) {
  // Cleared ahead of both early returns, so a caller without a connection or an answer sees no
  // change.
  inputsChanged = false;
  othersChanged = false;
  if (!RequireConnection()) return;
  S_ACTIVE_VIDEO* list = nullptr;
  int count = 0;
  // A poll that got no answer says nothing about the sources: the trees keep theirs.
  if (!Vela_GetActiveVideo(&list, &count)) return;
  std::vector<S_ACTIVE_VIDEO> fresh = TakeList(list, count);
  Vela_FreeVideoList(list);
  // Both comparisons need the old list and must run before the move below. A renamed input sets
  // the first flag alone, since the second filter leaves inputs out.
  inputsChanged = SourcesDiffer(fresh, activeVideos_, IsInputSource);
  othersChanged = SourcesDiffer(fresh, activeVideos_, [](SOURCE_ID id) { return !IsInputSource(id); });
  activeVideos_ = std::move(fresh);
}

void CCardManager::LoadVoList() {
  if (!RequireConnection()) return;
  // Filled here and taken once the call has ended (ReloadVideoTree says why).
  S_VO_LIST fresh{};
  Vela_GetVOList(&fresh);
  voList_ = fresh;
  SetFrameInputCounts(voList_.FrameVOList[0].MatrixMode[0], voList_.FrameVOList[0].MatrixMode[1]);
}

void CCardManager::LoadIpEncoders() {
  if (!RequireConnection()) return;
  // Emptied before the call, so a lookup made while the library is busy finds no encoder rather
  // than an outdated one.
  encoders_.clear();
  IP_ENC_PARA* list = nullptr;
  int count = 0;
  Vela_GetAllIpEnc(&list, &count);
  encoders_ = TakeList(list, count);
  Vela_FreeIpEncList(list);
}

void CCardManager::LoadDecoders() {
  if (!RequireConnection()) return;
  decoders_.clear();
  S_DECODER_INFO* list = nullptr;
  int count = 0;
  // The copy starts from the present settings, so fields that the library does not write keep
  // their values.
  S_DECODER_GENERAL general = decoderGeneral_;
  Vela_GetAllDecoder(&general, &list, &count);
  decoderGeneral_ = general;
  decoders_ = TakeList(list, count);
  Vela_FreeDecoderList(list);
}

void CCardManager::LoadCaptionParam() {
  if (!RequireConnection()) return;
  S_CAPTION_PARA caption = caption_;
  Vela_GetCaptionParam(&caption);
  caption_ = caption;
  // Show 1 means visible and 2 hidden. Another value leaves the flag as it was, so ToggleCaption
  // goes on from the last known state.
  if (caption_.Show == 1) captionHidden_ = 0;
  if (caption_.Show == 2) captionHidden_ = 1;
}

// --- input settings ---------------------------------------------------------------------------

const S_SUB_CARD_INFO* CCardManager::SubCardAt(int frame, int card, int sub) const {
  // Positions count from 0 here. Each index is tested before the tree is touched, and the lookups
  // for ports, types and names rely on the null answer for a bad one.
  if (!InRange(frame, kFrames) || !InRange(card, kCards) || !InRange(sub, kSubCards)) return nullptr;
  return &tree_->Frames[frame].Cards[card].SubCards[sub];
}

const S_VIDEO_PARAM* CCardManager::PortAt(int frame, int card, int sub, int port) const {
  const S_SUB_CARD_INFO* subCard = SubCardAt(frame, card, sub);
  return subCard && InRange(port, kPorts) ? &subCard->Ports[port] : nullptr;
}

S_VIDEO_PARAM* CCardManager::PortAt(int frame, int card, int sub, int port) {
  // as_const selects the const overload; without it this function would call itself without end.
  // Casting the const away again is allowed because the tree itself is not a const object.
  return const_cast<S_VIDEO_PARAM*>(std::as_const(*this).PortAt(frame, card, sub, port));
}

// Common start of the input setters. Null stands for no connection as well as for a position
// outside the tree, and in both cases the setter changes and sends nothing.
S_VIDEO_PARAM* CCardManager::PortToChange(int frame, int card, int sub, int port) {
  if (!RequireConnection()) return nullptr;
  return PortAt(frame, card, sub, port);
}

bool CCardManager::SetViMode(int frame, int card, int sub, int port, int manual, int mode) {
  S_VIDEO_PARAM* record = PortToChange(frame, card, sub, port);
  if (!record) return false;
  record->ManualVideoFormat = manual;
  // Without the manual switch the controller detects the mode and no mode is sent.
  if (manual) record->VideoMode = mode;
  Vela_SetViMode({frame + 1, card + 1, sub + 1, port + 1, manual, mode});
  return true;
}

bool CCardManager::SetViClip(int frame, int card, int sub, int port, int left, int top, int right, int bottom) {
  S_VIDEO_PARAM* record = PortToChange(frame, card, sub, port);
  if (!record) return false;
  record->LeftClip = left;
  record->TopClip = top;
  record->RightClip = right;
  record->BottomClip = bottom;
  // The library counts positions from 1: frame 0, card 2, sub-card 0, port 3 goes out as 1, 3, 1,
  // 4.
  Vela_SetViClip({frame + 1, card + 1, sub + 1, port + 1, left, top, right, bottom});
  return true;
}

bool CCardManager::SetViProperty(int frame, int card, int sub, int port, int bright, int contrast, int hue,
                                 int saturation) {
  S_VIDEO_PARAM* record = PortToChange(frame, card, sub, port);
  if (!record) return false;
  record->Bright = bright;
  record->Contrast = contrast;
  record->Hue = hue;
  record->Saturation = saturation;
  Vela_SetViProperty({frame + 1, card + 1, sub + 1, port + 1, bright, contrast, hue, saturation});
  return true;
}

bool CCardManager::SetViPhase(int frame, int card, int sub, int port, int phase) {
  S_VIDEO_PARAM* record = PortToChange(frame, card, sub, port);
  if (!record) return false;
  record->Phase = phase;
  Vela_SetViPhase(frame + 1, card + 1, sub + 1, port + 1, phase);
  return true;
}

bool CCardManager::SetVgaParam(int frame, int card, int sub, int port, int phase, int horizontal, int vertical) {
  S_VIDEO_PARAM* record = PortToChange(frame, card, sub, port);
  if (!record) return false;
  record->Phase = phase;
  // The call also needs a brightness, which comes from the stored record. The vertical value
  // stands before the horizontal one, the reverse of this method's parameters, and of the three
  // values passed in the record keeps just the phase.
  Vela_SetVgaParam({frame + 1, card + 1, sub + 1, port + 1, record->Bright, vertical, horizontal, phase});
  return true;
}

bool CCardManager::SetViName(int frame, int card, int sub, int port, const std::wstring& name) {
  S_VIDEO_PARAM* record = PortToChange(frame, card, sub, port);
  if (!record) return false;
  // The name is first fitted into the outgoing message, so a name that is too long leaves the
  // local record unchanged.
  S_VI_NAME sent{frame + 1, card + 1, sub + 1, port + 1, {}};
  // A name cut to the record would rename the input to something the user never typed.
  if (!SetFieldText(sent.VideoName, name)) return false;
  // Copies the field as encoded for sending, so the local record and the controller get identical
  // bytes.
  std::memcpy(record->Name, sent.VideoName, sizeof record->Name);
  Vela_SetViName(sent);
  return true;
}

// --- the caption switch -------------------------------------------------------------------------

bool CCardManager::SendCaptionControl(int code) {
  WaitCursor wait;
  // The name pictures are drawn with the caption font, so they are made anew, after the caller has
  // stored a new font and before the control code goes out.
  if (TheAppState().FTP_TRANSFER_FLAG) RefreshVideoNameImages();
  // The code travels in the Show field of a copy; written into caption_ it would replace the state
  // that the controller last reported there.
  S_CAPTION_PARA sent = caption_;
  sent.Show = code;
  Vela_CaptionCtrl(sent);
  return true;
}

bool CCardManager::ToggleCaption() {
  if (!RequireConnection()) return false;
  // The flag flips first and then selects the code: from 0 it becomes 1 and the hide code is sent.
  captionHidden_ = captionHidden_ ? 0 : 1;
  return SendCaptionControl(captionHidden_ ? CAPTION_CTRL_HIDE : CAPTION_CTRL_SHOW);
}

bool CCardManager::SetCaptionColor(std::uint32_t colour) {
  if (!RequireConnection()) return false;
  SetFieldText(caption_.Color, FormatColorHex(colour));
  return SendCaptionControl(CAPTION_CTRL_SET_COLOR);
}

bool CCardManager::SetCaptionFont(const std::wstring& name) {
  if (!RequireConnection()) return false;
  // Nothing is stored or sent for a name the record cannot hold whole.
  if (!SetFieldText(caption_.FontName, name)) return false;
  return SendCaptionControl(CAPTION_CTRL_SET_FONT);
}

bool CCardManager::IncCaptionSize() {
  if (!RequireConnection()) return false;
  // Just the step is sent. The local FontSize stays as it is until LoadCaptionParam reads the
  // caption settings again.
  return SendCaptionControl(CAPTION_CTRL_INC_SIZE);
}

bool CCardManager::DecCaptionSize() {
  if (!RequireConnection()) return false;
  return SendCaptionControl(CAPTION_CTRL_DEC_SIZE);
}

std::uint32_t CCardManager::GetCaptionColor() const {
  // The field may be full without a terminating zero, so its length is bounded before strtoul gets
  // a proper string.
  const std::string text(caption_.Color, strnlen(caption_.Color, sizeof caption_.Color));
  const auto rgb = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
  // The text holds red in its highest byte and the result holds it in the lowest, so the outer
  // bytes change places: "FF8000" becomes 0x0080FF. Text that is not hexadecimal reads as 0, which
  // is black.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

std::wstring CCardManager::GetCaptionFontName() const { return FieldText(caption_.FontName); }

// --- the card tree ------------------------------------------------------------------------------

bool CCardManager::GetPortRecord(SOURCE_ID code, S_VIDEO_PARAM& out) const {
  const PortSlot slot = UnpackPortSlot(code);
  // The client reads frame 0 alone, and the port bits reach 31 while a sub-card holds 16 records.
  if (slot.frame != 0 || slot.sub != 0) return false;
  // PortAt checks the card and the port as well, and `out` is written only when a record was
  // found.
  const S_VIDEO_PARAM* record = PortAt(0, slot.card, 0, slot.port);
  if (!record) return false;
  out = *record;
  return true;
}

// Greater than zero rules out both the 0 of a tree never loaded and the -1 that ReloadVideoTree
// leaves as a mark.
bool CCardManager::HasFrames() const { return tree_->Frames[0].Frame > 0; }

int CCardManager::GetCardType(int frame, int card, int sub) const {
  const S_SUB_CARD_INFO* subCard = SubCardAt(frame, card, sub);
  // A position outside the tree gives the same -1 that marks an empty slot, so callers need one
  // test for both.
  return subCard ? subCard->CardType : -1;
}

int CCardManager::GetCardType2(int frame, int card, int sub) const {
  const S_SUB_CARD_INFO* subCard = SubCardAt(frame, card, sub);
  return subCard ? subCard->CardType2 : -1;
}

bool CCardManager::IsQuadInputCard(int frame, int card, int sub) const {
  const int type = GetCardType(frame, card, sub);
  // These are the types that NamedInputs counts as quad-input cards; a new type has to be added in
  // both places.
  return type == 1 || type == 5 || type == 6 || type == 7;
}

bool CCardManager::IsUhdCard(int frame, int card, int sub) const {
  const int type = GetCardType(frame, card, sub);
  return type == 9 || type == 21;
}

bool CCardManager::IsDoublePortCard(int, int, int) const { return false; }

std::wstring CCardManager::GetPortName(int frame, int card, int sub, int port) const {
  const std::wstring label = FormatPortName(frame, card);
  const int type = GetCardType(frame, card, sub);
  wchar_t text[64];
  if (IsQuadInputCard(frame, card, sub)) {
    // VGA and SDI cards number their inputs in pairs the other way round.
    const int swap = type == 5 || type == 6 ? 1 : 0;
    // Sub-cards carry four inputs each, so port 2 of sub-card 1 is number 6. The exclusive or with
    // 1 swaps neighbours: 6 becomes 7 and 7 becomes 6.
    std::swprintf(text, std::size(text), L"%ls_%d", label.c_str(), (port + sub * 4) ^ swap);
  } else if (IsUhdCard(frame, card, sub)) {
    // Numbers go up in steps of two: sub-card 0 gives 0 and sub-card 1 gives 2 for port 0.
    std::swprintf(text, std::size(text), L"%ls_%d", label.c_str(), (sub + port) * 2);
  } else {
    // Ports form groups of eight, four groups to a sub-card: port 13 of sub-card 0 ends in _1_5,
    // and of sub-card 1 in _5_5.
    std::swprintf(text, std::size(text), L"%ls_%d_%d", label.c_str(), port / 8 + sub * 4, port % 8);
  }
  return text;
}

// --- sources ------------------------------------------------------------------------------------

bool CCardManager::GetVideoName(SOURCE_ID id, std::wstring& name, int& width, int& height, int& cardSource) const {
  // The kinds are tried one after another and an id that fits none gives false. The outputs count
  // only when the answer is true; a camera that is not found has already set cardSource.
  const SOURCE_ID kind = SourceKindOf(id);
  if (kind == kSourceCv) {
    S_CV_SETTING cv;
    if (!FindCV(id, cv)) {
      DebugLine("CCardManager::GetVideoName(): illegal CV ID");
      return false;
    }
    if (cv.CVRows < 1 || cv.CVCols < 1) return false;
    long long cellWidth = kCvFallbackWidth, cellHeight = kCvFallbackHeight;
    S_VIDEO_PARAM first;
    // The first port gives the size of one cell. Without a record for it the fallback size stands,
    // but a record whose mode is not in the table makes the whole lookup fail.
    if (GetPortRecord(static_cast<SOURCE_ID>(cv.Ports[0]), first)) {
      const VideoModeRow* mode = FindVideoMode(first.VideoMode);
      if (!mode) return false;
      cellWidth = mode->width;
      cellHeight = mode->height;
    }
    // Two rows of three 1920 by 1080 cells make 5760 by 2160. The products are formed in long
    // long, so TakeSize sees the true value before it is narrowed.
    if (!TakeSize(cellWidth * cv.CVCols, cellHeight * cv.CVRows, width, height)) return false;
    name = FieldText(cv.Name);
    cardSource = 1;
    return true;
  }
  if (IsCameraSource(id)) {
    cardSource = 0;
    IP_CAM_PARA camera;
    if (!TheIpCamManager().FindCamera(static_cast<int>(id), camera)) {
      DebugLine("CWindowManager::GetVideoName(): illegal IPC ID");
      return false;
    }
    name = FieldText(camera.Name);
    width = camera.Width;
    height = camera.Height;
    return true;
  }
  if (IsActiveSource(id)) {
    name = GetActiveVideoName(id);
    // These sources get one fixed size, whatever mode their entry in the list carries.
    width = kActiveSourceWidth;
    height = kActiveSourceHeight;
    cardSource = 1;
    return true;
  }
  if (IsInputSource(id)) {
    const int activeMode = GetActiveVideoMode(id);
    S_VIDEO_PARAM record;
    // An id missing from the active list reports kVideoModeNone, so this test refuses it together
    // with an input without a usable mode. The size then comes from the VideoMode in the card
    // tree, not from the active list.
    if (activeMode < 0 || activeMode >= kVideoModeNone || !GetPortRecord(id, record)) return false;
    const VideoModeRow* mode = FindVideoMode(record.VideoMode);
    if (!mode) return false;
    name = FieldText(record.FullName);
    width = mode->width;
    height = mode->height;
    cardSource = 1;
    return true;
  }
  return false;
}

std::wstring CCardManager::GetActiveVideoName(SOURCE_ID id) const {
  std::wstring name;
  for (const S_ACTIVE_VIDEO& source : activeVideos_) {
    if (static_cast<SOURCE_ID>(source.Id) == id) name = FieldText(source.Name);
  }
  return name;
}

bool CCardManager::FindActiveVideo(SOURCE_ID id, S_ACTIVE_VIDEO& out) const {
  for (const S_ACTIVE_VIDEO& source : activeVideos_) {
    if (static_cast<SOURCE_ID>(source.Id) == id) {
      out = source;
      return true;
    }
  }
  return false;
}

int CCardManager::GetActiveVideoMode(SOURCE_ID id) const {
  S_ACTIVE_VIDEO source;
  // kVideoModeNone stands for a source that is not listed, so callers need no separate test for
  // its presence.
  return FindActiveVideo(id, source) ? source.Mode : kVideoModeNone;
}

void CCardManager::GetActiveVideosOfType(std::vector<S_ACTIVE_VIDEO>& out, const std::wstring& type) const {
  for (const S_ACTIVE_VIDEO& source : activeVideos_) {
    // Matches are appended and `out` is not emptied, so a caller can gather several types in one
    // vector.
    if (FieldText(source.Type) == type) out.push_back(source);
  }
}

bool CCardManager::FindCV(SOURCE_ID id, S_CV_SETTING& out) const {
  for (const S_CV_SETTING& cv : cvSettings_) {
    // The exclusive or leaves a bit wherever the ids differ, and the mask keeps the low 24:
    // 0x02000005 matches 0x00000005, since just the top byte differs.
    if (((static_cast<SOURCE_ID>(cv.CVId) ^ id) & 0xFFFFFF) == 0) {
      out = cv;
      return true;
    }
  }
  return false;
}

// --- decoders and encoders ----------------------------------------------------------------------

bool CCardManager::FindDecoder(int frame, int card, int sub, int channel, S_DECODER_INFO& out) const {
  for (const S_DECODER_INFO& decoder : decoders_) {
    // The arguments are compared with the stored values as they are, and those count from 1,
    // unlike the tree positions used elsewhere.
    if (decoder.Frame == frame && decoder.Card == card && decoder.Sub == sub && decoder.ViSub == channel) {
      out = decoder;
      return true;
    }
  }
  return false;
}

bool CCardManager::IsDecoderIpInUse(int frame, int card, int sub, int channel, std::uint32_t address) const {
  for (int c = 0; c < kCards; ++c) {
    for (int ch : {1, 0}) {
      // Skips the slot being edited, whose present address would otherwise count as taken by
      // somebody else. These arguments count from 0.
      if (frame == 0 && card == c && sub == 0 && channel == ch) continue;
      S_DECODER_INFO decoder;
      // Adds 1 to each position for FindDecoder: card 0, channel 1 is looked up as card 1, channel
      // 2. The search covers both channels of each card in the first frame's first sub-card.
      if (!FindDecoder(1, c + 1, 1, ch + 1, decoder)) continue;
      // An entry without an address holds none, not 0.0.0.0.
      const std::wstring ip = FieldText(decoder.IP);
      if (IsValidIpAddress(ip) && ParseDottedIp(ip) == address) return true;
    }
  }
  return false;
}

bool CCardManager::UpdateDecoderIp(const S_DECODER_INFO& changed) {
  for (S_DECODER_INFO& decoder : decoders_) {
    if (decoder.Frame == changed.Frame && decoder.Card == changed.Card && decoder.Sub == changed.Sub &&
        decoder.ViSub == changed.ViSub) {
      // Replaces the address alone, keeps the rest of the entry and sends nothing to the
      // controller. False means that no entry has this position.
      std::memcpy(decoder.IP, changed.IP, sizeof decoder.IP);
      return true;
    }
  }
  return false;
}

bool CCardManager::GetEncoder(IP_ENC_PARA& out, int index) const {
  // An empty list refuses each index, and `out` is left alone then.
  if (!InRange(index, static_cast<int>(encoders_.size()))) return false;
  out = encoders_[index];
  return true;
}

int CCardManager::GetEncoderWidth(int index) const {
  return InRange(index, static_cast<int>(encoders_.size())) ? VideoModeWidth(encoders_[index].Mode) : 0;
}

int CCardManager::GetEncoderHeight(int index) const {
  return InRange(index, static_cast<int>(encoders_.size())) ? VideoModeHeight(encoders_[index].Mode) : 0;
}

bool CCardManager::MakeEncoderRtspUrl(int index, std::wstring& url) const {
  auto encoder = std::find_if(encoders_.begin(), encoders_.end(), [&](const IP_ENC_PARA& candidate) {
    // Here the index selects a source group and not a place in the list as in GetEncoder: index 0
    // looks for group 1 among the encoders of type 1. The long long sum keeps INT_MAX + 1 from
    // overflowing.
    return candidate.Type == 1 && static_cast<long long>(candidate.SrcGroup) == index + 1LL;
  });
  if (encoder == encoders_.end()) return false;
  const std::wstring address = FieldText(encoder->IpAddr);
  // "rtsp://:554/..." would name no host at all.
  if (address.empty()) return false;
  // The port and session follow the address: port 554 and session "a" add ":554/a".
  url = L"rtsp://" + address + L":" + std::to_wstring(encoder->Port) + L"/" + FieldText(encoder->SessionID);
  return true;
}

// --- video-name pictures ------------------------------------------------------------------------

void CCardManager::RefreshVideoNameImages() {
  WaitCursor wait;
  if (!HasFrames()) return;
  for (int c = 0; c < kCards; ++c) {
    // A listed card carries its number, 1 to 16; -1 and 0 mark empty slots.
    const int header = tree_->Frames[0].Cards[c].Card;
    if (header < 1 || header > kCards) continue;
    const S_SUB_CARD_INFO& sub = tree_->Frames[0].Cards[c].SubCards[0];
    const int ports = NamedInputs(sub);
    // The picture is addressed by the slot's place in the tree; the card number read above only
    // tells whether the slot is in use.
    for (int p = 0; p < ports; ++p) RenderVideoName(0, c, 0, p);
  }
}

bool CCardManager::RenderVideoName(int frame, int card, int sub, int port) {
  // Both the name and the position come from the tree, so a load must have filled it before names
  // can be drawn.
  const S_VIDEO_PARAM* record = PortAt(frame, card, sub, port);
  if (!record) return false;
  std::unique_ptr<TextCanvas> page = MakeTextCanvas(kVideoNameWidth, kVideoNameHeight);
  if (!page) return false;
  // The background is black and the text white, two colours that the one-bit picture format below
  // can hold without loss.
  page->Fill(0);
  page->SelectFont({FieldText(caption_.FontName), FontTenths(caption_.FontSize)});
  page->SetTextColour(0xFFFFFF);
  page->SetTextBackground(std::nullopt);
  page->DrawLine(FieldText(record->FullName), {0, 0, kVideoNameWidth, kVideoNameHeight}, false);
  // The file name carries positions counted from 1, as sent to the controller: frame 0, card 2,
  // sub-card 0, port 3 supplies the numbers 1, 3, 1 and 4. Each input thus keeps its own file,
  // which a later redraw replaces.
  const DataFileName file = DataFileName(L"VideoName_F") + (frame + 1) + L"_C" + (card + 1) + L"_S" + (sub + 1) +
                            L"_P" + (port + 1) + L".bmp";
  return StoreLabelPicture(*page, LabelPictureFormat::kOneBitBmp, DataFilePath(DataSubfolder::VideoNames(), file),
                           L"./VideoName/" + file.Text());
}

CCardManager& TheCardManager() {
  // Built at the first call and kept until the process ends, so references to it stay valid in
  // between.
  static CCardManager manager;
  return manager;
}

// --- labels and previews ------------------------------------------------------------------------

std::wstring FormatCardLabel(int cardType) {
  // An empty slot shows its own text alone, without a type name in front.
  if (cardType == kNoCardType) return LoadResString(kNoCardText);
  return std::wstring(GetCardTypeName(cardType)) + L" " + LoadResString(kCardText);
}

std::wstring FormatPortLabel(int frame, int card, int sub, int port) {
  // Inputs are numbered through the sub-cards in fours, so port 2 of sub-card 1 shows as 6. Unlike
  // GetPortName this swaps no pairs.
  return FormatPortName(frame, card) + L":" + LoadResString(kPortText) + std::to_wstring(port + sub * 4);
}

bool QueryPreviewUrl(SOURCE_ID id, std::wstring& url, int& tile) {
  if (!RequireConnection()) return false;
  char text[kPreviewUrlBytes] = {};
  // `tile` goes in as the caller's wish and comes back as the controller's answer, less one: a
  // reply of 5 gives 4. A reply of INT_MIN is raised by one first, so the subtraction cannot
  // overflow. When the call fails, both `url` and `tile` keep their values.
  int viPoint = tile;
  if (!Vela_GetVideoPreviewUrl(static_cast<int>(id), text, &viPoint)) return false;
  url = FieldText(text);
  // The controller counts the tiles of its mosaic from 1.
  tile = std::max(viPoint, INT_MIN + 1) - 1;
  return true;
}
