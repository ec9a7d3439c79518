/*
 * Wraps the session's calls to the controller library and moves their answers into the program's
 * own state; where a result is checked, 1 means success.
 */
#include "SessionCalls.h"

#include <cstring>

#include "AppState.h"
#include "CWindowManager.h"
#include "ControllerCalls.h"
#include "LibraryRecords.h"
#include "ShellServices.h"

void LogOutUser(const std::wstring& loginName) {
  const AnsiName user(loginName);
  if (!ControllerCalls::Instance().NotAnswering()) Vela_LogOut(user.bytes);
}

void EndConnection() { Vela_DisConnect(); }

bool KeepAliveAnswered() { return Vela_KeepAlive() == 1; }

void LoadMainScreenGroup(CWindowManager& windows) {
  if (!RequireConnection()) return;
  S_SCREEN_PARA para{};
  // Entries the call leaves unwritten then hold 0xFF bytes, which differ from a real entry of 0.
  std::memset(para.PortMap, 0xFF, sizeof para.PortMap);
  if (Vela_GetScreenPara(1, &para) == 1) windows.SetScreenGroup(0, para);
}

void LoadCustomInputSizes(AppState& app) {
  // Filled with the present sizes first, so any size the call does not write keeps its value when
  // copied back.
  int sizes[4] = {app.viCustomWidth, app.viCustomHeight, app.viUhdCustomWidth, app.viUhdCustomHeight};
  Vela_GetViCustomWH(&sizes[0], &sizes[1], &sizes[2], &sizes[3]);
  app.viCustomWidth = sizes[0];
  app.viCustomHeight = sizes[1];
  app.viUhdCustomWidth = sizes[2];
  app.viUhdCustomHeight = sizes[3];
}

bool ControllerHasSubFrames() {
  S_SUBFRAME_IP subFrames{};
  if (Vela_GetSubFrameIpAddr(&subFrames) != 1) return false;
  for (const S_SUBFRAME_ENTRY& entry : subFrames.SubList) {
    if (entry.Exist != 0) return true;
  }
  return false;
}
