// The client's mirror of the controller's hardware and sources: the tree of
// frames, input cards, sub-cards and input ports, the combined-video (CV)
// sources, the sources active now, the output table, the IP decoders and
// encoders, and the caption switch with its colour and font. The shell fills
// it after log-in and polls the active sources every 5 s; trees, panes and
// dialogs read it, and its setters change the controller's inputs.
//
// Indexes count from 0: frame 0-3, card 0-15, sub-card 0-1, port 0-15; the
// wire takes each plus 1. Sources are named by SOURCE_ID (SourceId.h).
//
// Operations that reach the controller first check the connection and,
// without one, tell the user (string 503) and change nothing. They do not
// report a refusal of the controller: a setter has stored its values in the
// mirror before it sends them, and the library keeps the refusal as its last
// error. A loader whose query fails leaves its list empty.
//
// Texts of the records are in the ANSI code page, as the protocol library
// gives and takes them; the operations here speak wide text.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SourceId.h"
#include "VelaDll.h"

class CCardManager {
 public:
  static constexpr int kFrames = 4;
  static constexpr int kCards = 16;
  static constexpr int kSubCards = 2;
  static constexpr int kPorts = 16;
  static constexpr int kVideoNameWidth = 320;
  static constexpr int kVideoNameHeight = 49;

  CCardManager();
  ~CCardManager();
  CCardManager(const CCardManager&) = delete;
  CCardManager& operator=(const CCardManager&) = delete;

  // --- loading from the controller ---------------------------------------------------------
  // Empties the active sources and the CV list, marks every slot of frame 0
  // empty (-1) and reads the tree and the CV list; then posts
  // MFN_REFRESH_INPUTS to the main frame.
  void ReloadVideoTree();
  // Reads the active sources and tells whether the inputs among them, and the
  // others, differ from the stored ones (an id come or gone, a name changed);
  // the stored list then becomes the controller's. A failed query keeps the
  // list and reports no change.
  void LoadActiveVideo(bool& inputsChanged, bool& othersChanged);
  // The output table; frame 0's two matrix-mode values become the input counts
  // that port names are numbered by (SetFrameInputCounts).
  void LoadVoList();
  void LoadIpEncoders();
  // The decoders and the network settings they share.
  void LoadDecoders();
  // The caption switch, colour, font and size.
  void LoadCaptionParam();

  // --- input settings: stored in the port record, then sent -------------------------------
  // False, with nothing stored or sent, when not connected or the port is not
  // one of the tree's records.
  bool SetViMode(int frame, int card, int sub, int port, int manual, int mode);
  bool SetViClip(int frame, int card, int sub, int port, int left, int top, int right, int bottom);
  bool SetViProperty(int frame, int card, int sub, int port, int bright, int contrast, int hue, int saturation);
  bool SetViPhase(int frame, int card, int sub, int port, int phase);
  // The brightness sent is the port's own; the controller keeps the offsets.
  bool SetVgaParam(int frame, int card, int sub, int port, int phase, int horizontal, int vertical);
  // Also false for a name of more than 511 bytes in the ANSI code page.
  bool SetViName(int frame, int card, int sub, int port, const std::wstring& name);

  // --- the caption switch -------------------------------------------------------------------
  // Each sends the whole caption state with its control code. In FTP device
  // mode the video-name pictures are drawn and uploaded first, since the
  // controller shows them with the caption font.
  bool ToggleCaption();
  // A colour 0x00BBGGRR.
  bool SetCaptionColor(std::uint32_t colour);
  // Also false for a name of more than 511 bytes in the ANSI code page.
  bool SetCaptionFont(const std::wstring& name);
  bool IncCaptionSize();
  bool DecCaptionSize();
  std::uint32_t GetCaptionColor() const;
  std::wstring GetCaptionFontName() const;
  bool IsCaptionShown() const { return captionHidden_ == 0; }

  // --- the card tree --------------------------------------------------------------------------
  // A copy of the port record of an input code. False for any frame but 0, any
  // sub-card but 0, a card above 15, or a port past the sub-card's 16 records.
  bool GetPortRecord(SOURCE_ID code, S_VIDEO_PARAM& out) const;
  // Frame 0's header is positive: the tree holds cards.
  bool HasFrames() const;
  // The card-type codes of a sub-card; -1 outside the tree.
  int GetCardType(int frame, int card, int sub) const;
  int GetCardType2(int frame, int card, int sub) const;
  // HDMI, VGA, SDI and IP-decoder cards of four inputs.
  bool IsQuadInputCard(int frame, int card, int sub) const;
  bool IsUhdCard(int frame, int card, int sub) const;
  bool IsDoublePortCard(int frame, int card, int port) const;
  // The default label of an input: the card's short name with the input's
  // number on it ("I2_7", "I0_0_3").
  std::wstring GetPortName(int frame, int card, int sub, int port) const;

  // --- sources ----------------------------------------------------------------------------------
  // The name and picture size of any source; `cardSource` is 0 for an IP
  // camera and 1 otherwise. False for a source that is unknown or whose size
  // cannot be told: the caller keeps what it had.
  bool GetVideoName(SOURCE_ID id, std::wstring& name, int& width, int& height, int& cardSource) const;
  // The name of the last active source with that id; empty when none.
  std::wstring GetActiveVideoName(SOURCE_ID id) const;
  bool FindActiveVideo(SOURCE_ID id, S_ACTIVE_VIDEO& out) const;
  // 44 (no mode) when no active source has that id.
  int GetActiveVideoMode(SOURCE_ID id) const;
  // Every active source of that type text, in stored order.
  void GetActiveVideosOfType(std::vector<S_ACTIVE_VIDEO>& out, const std::wstring& type) const;
  // The CV whose id agrees with `id` in the low 24 bits.
  bool FindCV(SOURCE_ID id, S_CV_SETTING& out) const;

  // --- decoders and encoders ------------------------------------------------------------------
  // The entry whose Frame, Card, Sub and ViSub are the four values.
  bool FindDecoder(int frame, int card, int sub, int channel, S_DECODER_INFO& out) const;
  // Whether a decoder channel of frame 0, sub-card 0 other than the given one
  // (indexes from 0) has the address (host order).
  bool IsDecoderIpInUse(int frame, int card, int sub, int channel, std::uint32_t address) const;
  // After the controller took a channel's new address: the entry with the
  // record's Frame, Card, Sub and ViSub takes its IP. False when none has them.
  bool UpdateDecoderIp(const S_DECODER_INFO& changed);
  // By position in the encoder list: false, or 0, outside it.
  bool GetEncoder(IP_ENC_PARA& out, int index) const;
  int GetEncoderWidth(int index) const;
  int GetEncoderHeight(int index) const;
  // "rtsp://address:port/session" of the first encoder of type 1 whose source
  // group is index + 1; false when none is, or its address is empty.
  bool MakeEncoderRtspUrl(int index, std::wstring& url) const;

  // --- video-name pictures ----------------------------------------------------------------------
  // Draws and stores (and in FTP device mode uploads) the name picture of
  // every input of frame 0's cards.
  void RefreshVideoNameImages();
  // One port's picture: its full name in white on black, 320 x 49, 1 bit per
  // pixel, "VideoName/VideoName_F<f>_C<c>_S<s>_P<p>.bmp" with the indexes + 1.
  // False when the port has no record or the picture could not be made.
  bool RenderVideoName(int frame, int card, int sub, int port);

  // --- the records, for the trees, panes and dialogs ----------------------------------------------
  const S_VIDEO_TREE& VideoTree() const { return *tree_; }
  const std::vector<S_CV_SETTING>& CvSettings() const { return cvSettings_; }
  const std::vector<S_ACTIVE_VIDEO>& ActiveVideos() const { return activeVideos_; }
  const S_VO_LIST& VoList() const { return voList_; }
  const S_CAPTION_PARA& CaptionParam() const { return caption_; }
  const std::vector<S_DECODER_INFO>& Decoders() const { return decoders_; }
  // Read and written in place by the decoder and encoder dialogs.
  S_DECODER_GENERAL& DecoderGeneral() { return decoderGeneral_; }
  std::vector<IP_ENC_PARA>& IpEncoders() { return encoders_; }

 private:
  // The record of a port in the tree, or null outside it.
  S_VIDEO_PARAM* PortAt(int frame, int card, int sub, int port);
  const S_VIDEO_PARAM* PortAt(int frame, int card, int sub, int port) const;
  const S_SUB_CARD_INFO* SubCardAt(int frame, int card, int sub) const;
  // The port to change, or null (after the connection check) when there is none.
  S_VIDEO_PARAM* PortToChange(int frame, int card, int sub, int port);
  bool SendCaptionControl(int code);

  std::vector<S_ACTIVE_VIDEO> activeVideos_;
  S_CAPTION_PARA caption_{};
  int captionHidden_ = 0;
  std::unique_ptr<S_VIDEO_TREE> tree_;  // over 2 MB
  std::vector<S_CV_SETTING> cvSettings_;
  S_VO_LIST voList_{};
  S_DECODER_GENERAL decoderGeneral_{};
  std::vector<S_DECODER_INFO> decoders_;
  std::vector<IP_ENC_PARA> encoders_;
};

// The one card manager of the process.
CCardManager& TheCardManager();

// The label of a card type: "(No card)" (string 108) for 15, otherwise the
// type's name and string 110 ("HDMI Card").
std::wstring FormatCardLabel(int cardType);
// "<card short name>:Port<port + sub x 4>" (string 107).
std::wstring FormatPortLabel(int frame, int card, int sub, int port);
// The controller's preview address of a source and its tile in the preview
// mosaic, counted from 0 (`tile` is the library's in/out count). False, with
// both left as they were, when the controller gives none.
bool QueryPreviewUrl(SOURCE_ID id, std::wstring& url, int& tile);
