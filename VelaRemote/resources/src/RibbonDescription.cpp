/*
 * Exposes the embedded ribbon bytes as text, without copying them.
 */
#include "resources/RibbonDescription.h"

#include "RibbonResources.h"

namespace resources {

std::string_view RibbonXml() { return {reinterpret_cast<const char*>(kRibbonXml.data), kRibbonXml.size}; }

}  // namespace resources
