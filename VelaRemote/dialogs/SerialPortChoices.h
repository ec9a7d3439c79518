// The four lists in which the serial port dialog and the screen power dialog
// choose the controller's serial line, and how their items become the values
// on the wire: the port by its number, the baud rate by its rate, stop bits
// and parity by their index.
#pragma once

#include <string>
#include <vector>

struct SerialPortChoices {
  // Items chosen, -1 for none: a list never answers a value nobody chose.
  int port = -1;
  int baudRate = -1;
  int stopBit = -1;
  int parity = -1;

  // "COM1" to "COM16".
  static std::vector<std::wstring> PortItems();
  // "4800", "9600", "19200", "38400", "115200".
  static std::vector<std::wstring> BaudRateItems();
  // "1", "1.5", "2".
  static std::vector<std::wstring> StopBitItems();
  // "EvenParity", "MarkParity", "NoParity", "OddParity", "SpaceParity".
  static std::vector<std::wstring> ParityItems();

  // Chooses the items of the controller's values; one that no item stands for
  // (a port beyond 16, a rate not offered) leaves its list without a choice.
  void ChooseFromController(int comPort, int comBaudRate, int comStopBit, int comParity);

  bool Complete() const { return port >= 0 && baudRate >= 0 && stopBit >= 0 && parity >= 0; }
  // The values on the wire of the chosen items; meaningful once Complete.
  int ComPort() const;
  int ComBaudRate() const;
};
