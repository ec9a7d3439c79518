// Modals for the modal viewer's tests: the simulated controller's screen
// group 1 holds the named modals and modal groups (each with its modals),
// the first group being the controller's default one; the modal manager is
// loaded from it. The controller is this PC, so no layout files move.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "AppState.h"
#include "CModalManager.h"
#include "ControllerSim.h"
#include "SimModals.h"

struct ModalGroupOnController {
  std::string name;
  std::vector<std::string> modals;
};

inline void PutModals(vela::test::ControllerSim& sim, const std::vector<std::string>& names,
                      const std::vector<ModalGroupOnController>& groups) {
  TheAppState().g_bHostIsLocal = 1;
  sim.WithState([&](vela::test::SimState& state) {
    auto& modals = state.Part<vela::test::SimModals>().byScreenGroup[1];
    for (const std::string& name : names) modals.modals[name] = {};
    modals.groups.clear();
    for (const ModalGroupOnController& group : groups) {
      modals.groups.push_back(vela::test::SimModalGroup{group.name});
      modals.groups.back().modals = group.modals;
    }
    return 0;
  });
  TheModalManager().LoadModals(0);
  TheModalManager().LoadGroups(0);
}
