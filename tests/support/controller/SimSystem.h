// The simulated controller as a machine: version, hardware address, serial
// port and screen power texts, services, power supplies, frames, the lists it
// offers, its own address and those of its sub-frames.
#pragma once

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

namespace vela::test {

struct SimFrame {
  int rpmPercent = 50;
  Json::Value matrixStatus;  // as "GetFrameStatus" reports them
  Json::Value portStatus;
};

struct SimSystem {
  SimSystem();
  Json::Value version;     // four ints
  Json::Value macAddress;  // six ints
  Json::Value fonts;       // names
  Json::Value comPorts;    // names
  Json::Value serial;      // "ComPort", "ComParity", "ComBaudrate", "ComStopBit"
  std::string powerOff = "PWR OFF";
  std::string powerOn = "PWR ON";
  Json::Value serverStatus;  // the members of "GetServerStatus"
  std::vector<std::string> restartedServers;
  bool shutDown = false;
  Json::Value powerSupplies;  // the reply of "GetPowerStatus"
  std::map<int, SimFrame> frames;  // by frame number from 1
  Json::Value displayModes;
  Json::Value videoModes;
  Json::Value address;    // "IP", "Gateway", "Mask"
  Json::Value subFrames;  // "SubList" of frames 2 to 4
};

// A "SubList" of frames 2 to 4 as the controller gives it, each listed
// whether it exists or not: only frame `existing` (none for 0) exists.
Json::Value SubFrameList(int existing);

}  // namespace vela::test
