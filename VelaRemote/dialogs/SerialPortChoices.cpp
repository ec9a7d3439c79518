/*
 * Converts between the controller's serial line values and indices into the four lists.
 * ChooseFromController turns values into indices, and ComPort and ComBaudRate turn them back. Stop
 * bits and parity need no way back, because their index is the value itself.
 */
#include "SerialPortChoices.h"

#include <string>

#include "GlobalHelpers.h"

namespace {

constexpr int kPorts = 16;
const wchar_t* const kBaudRates[] = {L"4800", L"9600", L"19200", L"38400", L"115200"};
// The order of this table and the next is part of what is sent: "1.5" stands for 1 and "NoParity"
// for 2, so a new item in between would shift the meaning of those after it.
const wchar_t* const kStopBits[] = {L"1", L"1.5", L"2"};
const wchar_t* const kParities[] = {L"EvenParity", L"MarkParity", L"NoParity", L"OddParity", L"SpaceParity"};

template <std::size_t Count>
std::vector<std::wstring> Items(const wchar_t* const (&texts)[Count]) {
  return std::vector<std::wstring>(std::begin(texts), std::end(texts));
}

int IndexIfBelow(int index, int count) { return index >= 0 && index < count ? index : -1; }

}  // namespace

std::vector<std::wstring> SerialPortChoices::PortItems() {
  std::vector<std::wstring> items;
  for (int port = 1; port <= kPorts; ++port) items.push_back(L"COM" + std::to_wstring(port));
  return items;
}

std::vector<std::wstring> SerialPortChoices::BaudRateItems() { return Items(kBaudRates); }
std::vector<std::wstring> SerialPortChoices::StopBitItems() { return Items(kStopBits); }
std::vector<std::wstring> SerialPortChoices::ParityItems() { return Items(kParities); }

void SerialPortChoices::ChooseFromController(int comPort, int comBaudRate, int comStopBit, int comParity) {
  // Port 16 becomes index 15, while 0 and 17 both become -1.
  port = IndexIfBelow(comPort - 1, kPorts);
  // The rate's own item only: a controller reporting 96 is not at "9600".
  baudRate = -1;
  for (int i = 0; i < static_cast<int>(std::size(kBaudRates)); ++i) {
    if (std::to_wstring(comBaudRate) == kBaudRates[i]) baudRate = i;
  }
  stopBit = IndexIfBelow(comStopBit, static_cast<int>(std::size(kStopBits)));
  parity = IndexIfBelow(comParity, static_cast<int>(std::size(kParities)));
}

// Without a choice this gives -1 + 1 = 0, and ComBaudRate answers 0 in that case too.
int SerialPortChoices::ComPort() const { return port + 1; }

int SerialPortChoices::ComBaudRate() const {
  return baudRate >= 0 && baudRate < static_cast<int>(std::size(kBaudRates)) ? ParseDigits(kBaudRates[baudRate]) : 0;
}
