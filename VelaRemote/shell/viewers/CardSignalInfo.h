// What the source tree's tips ask about an input's signal, answered by the
// card manager; the custom input sizes are read from the controller once per
// refill (Refresh), not at every hover.
#pragma once

#include "InputSignalInfo.h"

class CardSignalInfo final : public InputSignalInfo {
 public:
  // Reads the custom input sizes from the controller; a failed query keeps the last ones.
  void Refresh();

  int GetActiveVideoMode(std::uint32_t sourceId) const override;
  bool IsUhdCard(int frame, int card, int subCard) const override;
  InputSize GetCustomInputSize(bool uhd) const override { return uhd ? uhd_ : other_; }

 private:
  InputSize other_;
  InputSize uhd_;
};
