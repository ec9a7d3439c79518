// The four drop-down lists of a serial line (port, baud rate, stop bits,
// parity) that the serial port and screen power dialogs share: filled with
// their items, showing the logic's choices (none where it has none) and read
// back into them.
#pragma once

#include "SerialPortChoices.h"

class DialogLayout;
class wxChoice;

struct SerialChoiceBoxes {
  // Made empty under the dialog's ids, so that nothing is chosen before Show.
  SerialChoiceBoxes(DialogLayout& layout, int portId, int baudRateId, int stopBitId, int parityId);

  void Fill() const;
  void Show(const SerialPortChoices& choices) const;
  SerialPortChoices Read() const;

  wxChoice* port;
  wxChoice* baudRate;
  wxChoice* stopBit;
  wxChoice* parity;
};
