/*
 * Walks the card slots of the first frame and appends each listed card's ports to one flat list,
 * module 1 before module 0. The module's type code decides which port indices are taken and in
 * what order, so the order of the appends is the display order.
 */
#include "CardInputs.h"

#include "CCardManager.h"
#include "LibraryRecords.h"

namespace {

constexpr int kPortsPerBncGroup = 8;

void AddPort(std::vector<CardInputPort>& ports, const S_CARD_INFO& card, int slot, int index, int type, int module,
             int bncGroup = 0) {
  CardInputPort port;
  port.code = PackPortSlot({0, slot, 0, index});
  port.name = FieldText(card.SubCards[0].Ports[index].Name);
  port.cardType = type;
  port.module = module;
  port.bncGroup = bncGroup;
  ports.push_back(std::move(port));
}

// The index counts through the whole card, so a two-port module starts at module * 2: type 1 as
// module 1 in slot 2 adds ports 3 and 2, with codes 0x203 and 0x202.
void AddModulePorts(std::vector<CardInputPort>& ports, const S_CARD_INFO& card, int slot, int type, int module) {
  switch (type) {
    case 1:
    case 7:
      AddPort(ports, card, slot, module * 2 + 1, type, module);
      AddPort(ports, card, slot, module * 2, type, module);
      break;
    case 5:
    case 6:
      AddPort(ports, card, slot, module * 2, type, module);
      AddPort(ports, card, slot, module * 2 + 1, type, module);
      break;
    case 9: AddPort(ports, card, slot, module, type, module); break;
    case 3:
    case 4:
      // Type 4 runs group 2 first, giving indices 8 to 15, then group 1 with 0 to 7; type 3 runs
      // group 1 alone.
      for (int group = type == 4 ? 2 : 1; group >= 1; --group) {
        for (int k = 0; k < kPortsPerBncGroup; ++k) {
          AddPort(ports, card, slot, (group - 1) * kPortsPerBncGroup + k, type, module, group);
        }
      }
      break;
    default: break;
  }
}

}  // namespace

std::vector<CardInputPort> CardInputsInTreeOrder(const CCardManager& cards) {
  std::vector<CardInputPort> ports;
  // Without frames the list stays empty, and Frames[0] below is not touched.
  if (!cards.HasFrames()) return ports;
  const S_FRAME_INFO& frame = cards.VideoTree().Frames[0];
  for (int slot = 0; slot < CCardManager::kCards; ++slot) {
    const S_CARD_INFO& card = frame.Cards[slot];
    // A listed card carries its number, 1 to 16; -1 and 0 mark empty slots.
    if (card.Card < 1 || card.Card > CCardManager::kCards) continue;
    AddModulePorts(ports, card, slot, card.SubCards[0].CardType2, 1);
    AddModulePorts(ports, card, slot, card.SubCards[0].CardType, 0);
  }
  return ports;
}
