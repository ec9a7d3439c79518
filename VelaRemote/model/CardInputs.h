// The input ports of the controller's cards in the order the video-source tree
// shows them, for the lists that offer card inputs beside the tree. Frame 0's
// card slots in order, each slot whose card is listed; of its two modules
// (the card-type codes CardType and CardType2 of its first sub-card, whose
// port records hold both modules' ports) the second first; then the ports a
// module's type has, counted through the card:
//   HDMI (1) and IP decoder (7): two per module, the higher first;
//   VGA (5) and SDI (6): two per module, the lower first;
//   UHD (9): one per module;
//   BNC: groups of 8 ports named "In1" and "In2", one group for type 3, two
//     for type 4 (In2 before In1);
//   any other type: none.
#pragma once

#include <string>
#include <vector>

#include "SourceId.h"

class CCardManager;

struct CardInputPort {
  SOURCE_ID code = 0;  // the slot << 8 | the port's index in the card
  std::wstring name;   // the port record's Name
  int cardType = -1;   // the module's card-type code
  int module = 0;      // 0 for CardType, 1 for CardType2
  int bncGroup = 0;    // the "In" number of a BNC port, else 0
};

std::vector<CardInputPort> CardInputsInTreeOrder(const CCardManager& cards);
