// A set command that carries a value in every field of the record, each
// unlike the others, with the set dialog's default credentials.
#pragma once

#include "lanseek/DeviceDatagram.h"

inline lanseek::SetCommand FullSetCommand() {
  lanseek::SetCommand command;
  command.userName = "GWR";
  command.password = "730461";
  lanseek::DeviceRecord& r = command.record;
  r.deviceType = "kwolmain-kwDe";
  r.deviceId = -2;
  r.ipAddress = "192.0.2.10";
  r.gateway = "192.0.2.1";
  r.mac = "00:11:22:AA:BB:CC";
  r.netMask = "255.255.255.0";
  r.webPort = 0x1F90;
  r.videoNumber = 9;
  r.subStreamPort = 0x01020304;
  r.mainStreamPort = 554;
  r.otherPortReported = 1234;  // a reply's field: never sent
  r.otherPortToSet = 8000;
  r.serialNumber = {1, 2, 3, 4, 5, 6, 7, 8};  // never sent either
  r.mainStreamName = "main";
  r.subStreamName = "sub";
  r.h265StreamName = "h265";
  r.mainStreamSizeIndex = 2;
  r.mainFrameRateIndex = 6;
  r.subStreamSizeIndex = 1;
  r.subFrameRateIndex = 5;
  r.h265Rate = 4096;
  r.h265Port = 556;
  r.h264Audio = 1;
  r.h265Audio = 1;
  r.newPassword = "secret";
  return command;
}
