// What the "Attribute" pane does without its window: it builds the page of
// the one object the operator picked last (a display cell of a screen, a
// window on the wall, a card input, an IP camera) as rows of a property grid,
// brings edited values into their limits in those rows and applies them at
// once to the controller through the wall model, and writes the fixed
// defaults of a page back on Undo. It keeps no copy of the controller's
// values beyond the rows it shows.
//
// Messages go through the model's shell services. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "PropertyPage.h"
#include "SourceId.h"

class PropertiesLogic {
 public:
  // Items of the page selector.
  enum Page {
    kPageVideoSource = 0,
    kPageWindow = 1,
    kPageScreen = 2,
    kPageCard = 3,
    kPageMatrix = 4,
    kPageBridgeCard = 5,
    kPageIpCam = 6,
  };

  // Property identifiers.
  enum Id {
    kWindowX = 1000,
    kWindowY = 1001,
    kWindowWidth = 1002,
    kWindowHeight = 1003,
    kRedGain = 2000,
    kBlueGain = 2001,
    kGreenGain = 2002,
    kManualFormat = 3000,
    kVideoFormat = 3001,
    kLeftClip = 3002,
    kRightClip = 3003,
    kTopClip = 3004,
    kBottomClip = 3005,
    kBrightness = 3006,
    kContrast = 3007,
    kHue = 3008,
    kSaturation = 3009,
    kVgaPhase = 3010,
    kVgaHorizontal = 3011,
    kVgaVertical = 3012,
    kSignalName = 3013,
    kPhase = 3014,
    kCustomWidth = 3015,
    kCustomHeight = 3016,
    kScreenReadOnly = 10000,
  };

  // The texts of the page selector's seven items, in the interface language.
  static std::vector<std::wstring> PageSelectorTexts();

  // Page builders. Each (after the kind test of the identifier, where it has
  // one) clears the rows, selects its page and builds its groups.
  void ShowScreenProperties(int g, int screen, int cell);
  void ShowWindowProperties(int g, int screen, int windowId);
  void ShowIpCamProperties(SOURCE_ID id);
  void ShowVideoSourceProperties(SOURCE_ID id);

  // After the window wrote an edit into the row of `id`: corrects the rows and
  // applies the change. False for an identifier that is not handled.
  bool OnPropertyChanged(int id);
  // Writes the page's defaults into the rows and sends them.
  void OnUndo();
  bool CanUndo() const { return page_ != kPageCard && page_ != kPageMatrix; }
  // "Save" does nothing; it is offered only on the video-source page.
  bool CanSave() const { return page_ == kPageVideoSource; }

  int SelectedPage() const { return page_; }
  const PropertyPageRows& Rows() const { return rows_; }
  PropertyRow* Row(int id) const { return FindPropertyRow(rows_, id); }
  // The address the page shows: an input's, or a display cell's output; frame -1 before any.
  PortSlot Address() const { return {frame_, card_, sub_, port_}; }

 private:
  void StartPage(Page page);
  PropertyRow& AddTopGroup(unsigned nameId);
  void AddScreenBaseInfo(PropertyRow& group, int g, int screen);
  void AddSlotLocation(PropertyRow& parent, const PortSlot& slot);
  // The card type of the page's input: the second module's for its ports above 1.
  int AddressCardType() const;
  // The same by the rule of the picture settings: the second module's only on four-input cards.
  int AdjustCardType() const;
  // The row's number brought into [min, max] and written back; the result.
  long long Limit(int id, long long min, long long max);
  long long Number(int id) const;

  void BuildVideoSourcePage(SOURCE_ID id);
  bool OnVideoSourceChanged(int id);
  void UndoVideoSource();
  void OnWindowChanged();
  void OnGainChanged();

  Page page_ = kPageVideoSource;
  PropertyPageRows rows_;
  int frame_ = -1, card_ = -1, sub_ = -1, port_ = 0;
  int group_ = 0, screen_ = 0, cell_ = 0, windowId_ = -1;
  // The video mode of the input the page shows.
  int videoMode_ = 44;
};
