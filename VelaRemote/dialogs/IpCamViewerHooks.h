// What the camera dialogs ask of the IP-camera viewer that opened them: show
// a camera that was added or changed, and rebuild the camera tree after the
// groups changed. The viewer implements it; tests record the calls.
#pragma once

#include "VelaDll.h"

class IpCamViewerHooks {
 public:
  virtual ~IpCamViewerHooks() = default;
  virtual void AddOrUpdateCamera(const IP_CAM_PARA& camera) = 0;
  virtual void FillTree() = 0;
};
