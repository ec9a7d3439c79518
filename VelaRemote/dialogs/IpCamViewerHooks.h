// What the camera dialogs ask of the IP-camera viewer that opened them: show
// the cameras and groups the controller lists now, after a camera was added
// or changed (a rename adds the new name and removes the old one) or the
// groups changed. The viewer implements it; tests record the calls.
#pragma once

class IpCamViewerHooks {
 public:
  virtual ~IpCamViewerHooks() = default;
  virtual void FillTree() = 0;
};
