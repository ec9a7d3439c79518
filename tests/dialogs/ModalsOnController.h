// The modal dialogs' world: a data folder of the test's own and the simulated
// controller whose screen group 1 holds the modals "Hall", "Lobby" and "Night"
// and the modal groups "默认分组" (shown as "Default group", listing Lobby),
// "Evening" (on Monday and Wednesday, listing Hall) and "Events", the library
// logged in to it and the modal manager loaded from it for screen group 0.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CModalManager.h"
#include "ControllerSession.h"
#include "DataFolder.h"
#include "LibraryRecords.h"
#include "SimModals.h"
#include "TempFolder.h"

// The modal names a group record lists, in order.
inline std::vector<std::wstring> ModalsOf(const S_MODAL_GROUP& group) {
  std::vector<std::wstring> names;
  for (int i = 0; i < group.ModalCount; ++i) names.push_back(FieldText(group.ModalList[i]));
  return names;
}

class ModalsOnController : public ModelOnController {
 protected:
  ModalsOnController() : data_("VELA_DATA_DIR", folder_.Path().c_str()) {}

  void SetUp() override {
    CreateDataFolders();
    ModelOnController::SetUp();
    if (HasFatalFailure()) return;
    sim.WithState([](vela::test::SimState& state) {
      auto& modals = state.Part<vela::test::SimModals>().byScreenGroup[1];
      for (const char* name : {"Hall", "Lobby", "Night"}) modals.modals[name];
      modals.groups = {
          vela::test::SimModalGroup{.name = vela::test::kDefaultModalGroup, .modals = {"Lobby"}},
          vela::test::SimModalGroup{.name = "Evening",
                                    .playMode = 3,
                                    .startTime = "18:00:00",
                                    .endTime = "22:30:00",
                                    .playTime = 30,
                                    .playDate = "12-24-2026",
                                    .playDays = {0, 2},
                                    .modals = {"Hall"}},
          vela::test::SimModalGroup{.name = "Events"},
      };
      return 0;
    });
    TheModalManager().LoadModals(0);
    TheModalManager().LoadGroups(0);
    sim.ClearRequests();
  }

  // The modal group of that name as the modal manager holds it.
  static S_MODAL_GROUP GroupNamed(const std::wstring& name) {
    S_MODAL_GROUP group{};
    int index = 0;
    EXPECT_TRUE(TheModalManager().FindModalGroup(0, name, group, index)) << name;
    return group;
  }

  std::vector<std::string> GroupsOnController() {
    return sim.WithState([](vela::test::SimState& state) {
      std::vector<std::string> names;
      for (const auto& group : state.Part<vela::test::SimModals>().byScreenGroup[1].groups) names.push_back(group.name);
      return names;
    });
  }

  const TempFolder& DataFolder() const { return folder_; }

 private:
  TempFolder folder_;
  ScopedEnv data_;
};
