// What the source trees ask about the signal on a card's input port: the
// video mode the controller reports for it, whether its card is a UHD card,
// and the custom input sizes that a port in the custom mode announces. The
// card manager answers; the trees see only this, so they can be shown and
// tested without a controller.
#pragma once

#include <cstdint>

struct InputSize {
  int width = 0;
  int height = 0;
};

class InputSignalInfo {
 public:
  // The active video mode of the source; 44 (no signal) when it is not active.
  virtual int GetActiveVideoMode(std::uint32_t sourceId) const = 0;
  // True for the UHD and 4K decoder card types.
  virtual bool IsUhdCard(int frame, int card, int subCard) const = 0;
  // The custom input size of UHD inputs (uhd) or of the other inputs.
  virtual InputSize GetCustomInputSize(bool uhd) const = 0;

 protected:
  ~InputSignalInfo() = default;
};
