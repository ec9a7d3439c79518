// The main frame's ribbon as the program's resources hold it: one XML text
// naming every category, panel and element with its command identifier and
// its label in both interface languages (format described in the file itself).
#pragma once

#include <string_view>

namespace resources {

std::string_view RibbonXml();

}  // namespace resources
