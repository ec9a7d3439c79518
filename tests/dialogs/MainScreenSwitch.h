// Switches the main screen of screen group 0 on or off in the window manager,
// from the simulated controller's settings of the group: the dialogs offer the
// group (encoders) or its first right (users) only while it is on.
#pragma once

#include <gtest/gtest.h>

#include "CWindowManager.h"
#include "VelaDll.h"

inline void SetMainScreenEnabled(bool enabled) {
  S_SCREEN_PARA para{};
  ASSERT_EQ(Vela_GetScreenPara(1, &para), 1);
  para.Enable[0] = enabled ? 1 : 0;
  ASSERT_TRUE(TheWindowManager().SetScreenGroup(0, para));
}
