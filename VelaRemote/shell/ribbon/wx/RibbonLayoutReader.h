// The ribbon's description read from its XML with wx's parser: the text of
// the program's resource, or a text a test gives.
#pragma once

#include <optional>
#include <string_view>

#include "RibbonLayout.h"

// Nothing when the text is not a ribbon description: not XML, an element of
// an unknown kind, a label missing in a language, a number that does not read.
std::optional<RibbonLayout> ParseRibbonLayout(std::string_view xml);

// The description compiled into the program.
const RibbonLayout& ProgramRibbonLayout();
