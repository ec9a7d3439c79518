/*
 * Passes signal questions on to the card manager and holds the custom input sizes between
 * refreshes.
 */
#include "CardSignalInfo.h"

#include "CCardManager.h"

void CardSignalInfo::Refresh() {
  InputSize other, uhd;
  // Locals take the answer, so a failed query leaves both members untouched.
  if (Vela_GetViCustomWH(&other.width, &other.height, &uhd.width, &uhd.height) == 1) {
    other_ = other;
    uhd_ = uhd;
  }
}

int CardSignalInfo::GetActiveVideoMode(std::uint32_t sourceId) const {
  return TheCardManager().GetActiveVideoMode(sourceId);
}

bool CardSignalInfo::IsUhdCard(int frame, int card, int subCard) const {
  return TheCardManager().IsUhdCard(frame, card, subCard);
}
