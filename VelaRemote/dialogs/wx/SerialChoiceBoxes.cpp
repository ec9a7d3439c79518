/*
 * Passes choices between four wxChoice boxes and a SerialPortChoices value, by item index rather
 * than text. Fill comes before Show, because clearing a box drops its selection and an index needs
 * an item to point at. Read takes the user's picks back.
 */
#include "SerialChoiceBoxes.h"

#include <wx/choice.h>

#include <string>
#include <vector>

#include "DialogLayout.h"

namespace {

void FillItems(wxChoice* box, const std::vector<std::wstring>& items) {
  box->Clear();
  for (const std::wstring& item : items) box->Append(wxString(item));
}

}  // namespace

SerialChoiceBoxes::SerialChoiceBoxes(DialogLayout& layout, int portId, int baudRateId, int stopBitId, int parityId)
    : port(layout.DropList(portId)),
      baudRate(layout.DropList(baudRateId)),
      stopBit(layout.DropList(stopBitId)),
      parity(layout.DropList(parityId)) {}

void SerialChoiceBoxes::Fill() const {
  FillItems(port, SerialPortChoices::PortItems());
  FillItems(baudRate, SerialPortChoices::BaudRateItems());
  FillItems(stopBit, SerialPortChoices::StopBitItems());
  FillItems(parity, SerialPortChoices::ParityItems());
}

void SerialChoiceBoxes::Show(const SerialPortChoices& choices) const {
  // wxNOT_FOUND is -1: a list without a choice shows none.
  port->SetSelection(choices.port);
  baudRate->SetSelection(choices.baudRate);
  stopBit->SetSelection(choices.stopBit);
  parity->SetSelection(choices.parity);
}

SerialPortChoices SerialChoiceBoxes::Read() const {
  // Matched by position, so the order here must follow that of SerialPortChoices. A box with
  // nothing chosen gives -1, the same value Show accepts for none.
  return {port->GetSelection(), baudRate->GetSelection(), stopBit->GetSelection(), parity->GetSelection()};
}
