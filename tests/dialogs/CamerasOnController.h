// The camera dialogs' world: the simulated controller with the camera groups
// "未分组" (shown as "No group"), "Lobby" and "Yard" and two cameras, the
// library logged in to it, the camera manager loaded from it, and a camera
// viewer that records what the dialogs tell it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CIpCamManager.h"
#include "ControllerSession.h"
#include "GlobalHelpers.h"
#include "IpCamViewerHooks.h"
#include "LibraryRecords.h"
#include "SimCameras.h"

class RecordingViewer : public IpCamViewerHooks {
 public:
  void FillTree() override { ++treeFills; }

  int treeFills = 0;
};

// The id the controller gives a camera of that name.
inline int IdOfCameraNamed(const std::wstring& name) {
  return static_cast<int>(0x1C000000u | (MakeIpCamId(name) & 0xFFFFFFu));
}

class CamerasOnController : public ModelOnController {
 protected:
  void SetUp() override {
    ModelOnController::SetUp();
    sim.WithState([](vela::test::SimState& state) {
      auto& cameras = state.Part<vela::test::SimCameras>();
      cameras.groups = {vela::test::kDefaultCameraGroup, "Lobby", "Yard"};
      cameras.cameras = {ControllerCamera("Lobby", "Desk", "rtsp://10.0.0.5/main", 2, "operator", "secret"),
                         ControllerCamera(vela::test::kDefaultCameraGroup, "Gate", "rtsp://10.0.0.6/main", 1, "", "")};
      return 0;
    });
    TheIpCamManager().LoadAll();
    sim.ClearRequests();
  }

  static Json::Value ControllerCamera(const std::string& group, const std::string& name, const std::string& url,
                                      int authMode, const std::string& user, const std::string& password) {
    Json::Value camera(Json::objectValue);
    camera["Group"] = group;
    camera["Name"] = name;
    camera["Id"] = IdOfCameraNamed(std::wstring(name.begin(), name.end()));
    camera["TransferMode"] = 2;
    camera["Url"] = url;
    camera["Width"] = 1920;
    camera["Height"] = 1080;
    camera["AuxUrl"] = url + "/sub";
    camera["AuxWidth"] = 640;
    camera["AuxHeight"] = 360;
    camera["AuthMode"] = authMode;
    camera["AuthName"] = user;
    camera["AuthPwd"] = password;
    return camera;
  }

  // The commands that change cameras or groups, in the order sent.
  std::vector<std::string> ChangesSent() const {
    std::vector<std::string> names;
    for (const vela::test::RecordedRequest& request : sim.Requests()) {
      const std::string name = vela::test::CommandOf(request);
      if (name == "AddOneIpCam" || name == "RemoveIpCam" || name == "AddIpCamGroup" || name == "RemoveIpCamGroup" ||
          name == "ChangeIpCamGroup") {
        names.push_back(name);
      }
    }
    return names;
  }

  // The controller's cameras by name.
  std::vector<std::string> NamesOnController() {
    return sim.WithState([](vela::test::SimState& state) {
      std::vector<std::string> names;
      for (const Json::Value& camera : state.Part<vela::test::SimCameras>().cameras) {
        names.push_back(camera["Name"].asString());
      }
      return names;
    });
  }

  std::vector<std::string> GroupsOnController() {
    return sim.WithState([](vela::test::SimState& state) { return state.Part<vela::test::SimCameras>().groups; });
  }

  RecordingViewer viewer;
};
