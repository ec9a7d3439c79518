// One input port's settings as the controller describes it, in the query of a
// single port and in every port of the video tree.
#pragma once

#include <cstddef>
#include <string_view>

#include "Envelope.h"
#include "VelaDll.h"

namespace vela {

namespace port_members {

// The members of a port object, in the order the object keeps them.
enum Index {
  kBottomClip,
  kBright,
  kContrast,
  kFullName,
  kHue,
  kId,
  kLeftClip,
  kManualVideoFormat,
  kName,
  kPhase,
  kPort,
  kRightClip,
  kSaturation,
  kTopClip,
  kType,
  kUseDecChns,
  kVGAZoom,
  kVideoMode,
  kCount
};
inline constexpr std::string_view kNames[kCount] = {"BottomClip", "Bright",    "Contrast",          "FullName", "Hue",
                                                    "Id",         "LeftClip",  "ManualVideoFormat", "Name",     "Phase",
                                                    "Port",       "RightClip", "Saturation",        "TopClip",  "Type",
                                                    "UseDecChns", "VGAZoom",   "VideoMode"};
static_assert(MembersInOrder(kNames));

}  // namespace port_members

// The members of a port object (of a jsoncpp reply or a flat one), found in
// one walk over it: a whole tree holds thousands of ports, and its reading
// needs the port's number before the rest.
template <class Value>
class PortMembers {
 public:
  explicit PortMembers(const Value& port) { FindMembers(port, port_members::kNames, found_); }

  // The member "Port", read as ReadInt reads it.
  int Number() const { return IntOf(found_[port_members::kPort]); }

  // Fills `param`; the caller has cleared it. The picture values count for
  // every type but "IPDec", which has its decoder channels instead. Only the
  // single-port query carries the "VGA" zoom and the phase of "DVI" and "UHD"
  // inputs: `withSamplingMembers`.
  void ReadInto(S_VIDEO_PARAM& param, bool withSamplingMembers) const {
    using namespace port_members;
    param.Port = Number();
    const std::string_view type = TextViewOf(found_[kType]);
    Utf8ToAnsi(type, param.Type);
    param.ManualVideoFormat = IntOf(found_[kManualVideoFormat]);
    // The type names are compared exactly, case included, as the controller spells them.
    if (type == "IPDec") {
      param.UseDecChns = IntOf(found_[kUseDecChns]);
    } else {
      param.Bright = IntOf(found_[kBright]);
      param.Contrast = IntOf(found_[kContrast]);
      param.Hue = IntOf(found_[kHue]);
      param.Saturation = IntOf(found_[kSaturation]);
    }
    if (withSamplingMembers) {
      if (type == "VGA") param.VGAZoom = IntOf(found_[kVGAZoom]);
      if (type == "DVI" || type == "UHD") param.Phase = IntOf(found_[kPhase]);
    }
    param.VideoMode = IntOf(found_[kVideoMode]);
    Utf8ToAnsi(TextViewOf(found_[kName]), param.Name);
    Utf8ToAnsi(TextViewOf(found_[kFullName]), param.FullName);
    param.LeftClip = IntOf(found_[kLeftClip]);
    param.RightClip = IntOf(found_[kRightClip]);
    param.TopClip = IntOf(found_[kTopClip]);
    param.BottomClip = IntOf(found_[kBottomClip]);
    param.Id = IntOf(found_[kId]);
  }

 private:
  const Value* found_[port_members::kCount];
};

}  // namespace vela
