/*
 * Holds the single session state and derives its FTP flag at log-in.
 */
#include "AppState.h"

void AppState::TakeLoginRights(const S_USER_ROLE& rights) {
  userRole = rights;
  FTP_TRANSFER_FLAG = (rights.DeviceMode == 2 || rights.DeviceMode == 4) ? 1 : 0;
}

AppState& TheAppState() {
  static AppState state;
  return state;
}
