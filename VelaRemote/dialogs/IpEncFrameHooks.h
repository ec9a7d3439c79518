// What the encoder dialog asks of the main frame: the busy flag, held while an
// encoder's settings are being saved, and the live previews that a change of
// the encoder's use takes away, stopped before the change is sent. The main
// frame implements it; tests record the calls.
#pragma once

class IpEncFrameHooks {
 public:
  virtual ~IpEncFrameHooks() = default;
  virtual void SetBusyFlag() = 0;
  virtual void ClearBusyFlag() = 0;
  // The preview pane's signal preview.
  virtual void StopPreview() = 0;
  // The display-back preview of a screen group (0-based).
  virtual void StopGroupPreview(int group) = 0;
};
