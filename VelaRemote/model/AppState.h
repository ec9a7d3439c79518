// The state of the running session that the application object keeps and the
// wall model reads: whether a controller session exists, how files travel, and
// what the logged-in user may do. One process-wide object, used on the
// user-interface thread only.
#pragma once

#include <string>

#include "VelaDll.h"

struct AppState {
  // Non-zero between a successful log-in and the disconnect path.
  int ConnectedFlag = 0;
  // Non-zero while the controller's device mode is 2 or 4: files move by FTP
  // and power-on uses the TCP "poweron" command.
  int FTP_TRANSFER_FLAG = 0;
  // Non-zero when the controller logged in to is this PC: files are used in place.
  int g_bHostIsLocal = 0;
  // Set once the caption files of this connection have been fetched.
  int CAPTION_SYNC_FLAG = 0;

  std::wstring loginName;
  std::wstring password;
  // The rights record of the last successful log-in.
  S_USER_ROLE userRole{};

  // The custom input sizes the controller reports after each log-in
  // (Vela_GetViCustomWH), for the input settings.
  int viCustomWidth = 0;
  int viCustomHeight = 0;
  int viUhdCustomWidth = 0;
  int viUhdCustomHeight = 0;

  // Takes the rights of a successful log-in; the device mode decides the FTP flag.
  void TakeLoginRights(const S_USER_ROLE& rights);
};

// The one application state of the process.
AppState& TheAppState();
