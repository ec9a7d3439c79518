// The JSON object a POST command carried, as the controller reads it.
#pragma once

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <set>
#include <string>

#include "LoopbackHttpServer.h"

namespace vela::test {

// Parses a recorded request's body back into JSON for member-by-member checks. A body that does
// not parse is a non-fatal failure, so the caller still gets a value.
inline Json::Value SentJson(const RecordedRequest& request) {
  Json::Value value;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  std::string errors;
  EXPECT_TRUE(reader->parse(request.body.data(), request.body.data() + request.body.size(), &value, &errors))
      << request.body;
  return value;
}

// Anything but an object yields an empty set, because getMemberNames may not be called on arrays
// or scalars.
inline std::set<std::string> MemberNames(const Json::Value& object) {
  std::set<std::string> names;
  if (object.isObject()) {
    for (const std::string& name : object.getMemberNames()) names.insert(name);
  }
  return names;
}

}  // namespace vela::test
