// The simulated controller's serial line as the serial port and screen power
// dialogs' tests set it and read it back: port, parity index, baud rate and
// stop-bit index, the members "SetComParam" and "SetScreenPowerSwitchInfo"
// send.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include "ControllerSession.h"
#include "SimSystem.h"

class SerialLineOnController : public ModelOnController {
 protected:
  static Json::Value SerialMembers(int port, int parity, int baud, int stop) {
    Json::Value serial(Json::objectValue);
    serial["ComPort"] = port;
    serial["ComParity"] = parity;
    serial["ComBaudrate"] = baud;
    serial["ComStopBit"] = stop;
    return serial;
  }
  void SetSerialLine(int port, int parity, int baud, int stop) {
    sim.WithState([&](vela::test::SimState& state) {
      state.Part<vela::test::SimSystem>().serial = SerialMembers(port, parity, baud, stop);
      return 0;
    });
  }
  Json::Value SerialLineOnSim() {
    return sim.WithState([](vela::test::SimState& state) { return state.Part<vela::test::SimSystem>().serial; });
  }
};
