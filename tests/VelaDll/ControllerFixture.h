// A VelaDll session against a simulated controller of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <json/reader.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ControllerSim.h"
#include "Envelope.h"
#include "Transport.h"
#include "VelaDll.h"
#include "platform/TextCodec.h"

namespace vela::test {

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 80 is what VelaRemote uses; without the right to bind it, another accepted port.
    ASSERT_TRUE(sim.Start(80) || sim.Start(8080)) << "no loopback address to listen on";
    ASSERT_EQ(Vela_Connect(sim.Address().c_str(), sim.Port()), 1);
    // Each test starts as a freshly loaded library does: no last error left by the one before.
    SetLastErrorText("");
  }
  void TearDown() override {
    Vela_DisConnect();
    sim.Stop();
    transport::SetTimeoutsForTesting({});
    platform::SetAnsiCodePage("");
  }

  void LogInAsAdmin() {
    S_USER_ROLE role;
    ASSERT_EQ(Vela_LogIn("admin", "admin", &role), 1) << LastError();
    sim.ClearRequests();
  }

  static std::string LastError() {
    char* text = nullptr;
    Vela_GetLastErrorMsg(&text);
    return text ? text : "<null>";
  }

  // The one request the simulator received for `command`.
  RecordedRequest OnlyRequestFor(const std::string& command) {
    auto requests = sim.RequestsFor(command);
    EXPECT_EQ(requests.size(), 1u) << command;
    return requests.empty() ? RecordedRequest{} : requests.front();
  }

  // The JSON object a POST request carried.
  static Json::Value BodyOf(const RecordedRequest& request) {
    Json::Value body;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(request.body.data(), request.body.data() + request.body.size(), &body, &errors);
    return body;
  }

  // The member names of the one request for `command`, sorted.
  std::vector<std::string> MembersSentFor(const std::string& command) {
    Json::Value body = BodyOf(OnlyRequestFor(command));
    return body.isObject() ? body.getMemberNames() : std::vector<std::string>{};
  }

  ControllerSim sim;
};

}  // namespace vela::test
