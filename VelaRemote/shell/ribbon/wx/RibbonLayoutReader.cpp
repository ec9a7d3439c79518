/*
 * Turns the ribbon's XML into a RibbonLayout in one pass over the root's children: a tab-row gives
 * a flat list of elements, a category gives labelled panels of elements, and elements may nest.
 * The small readers throw BadDescription at the first thing they cannot accept, and
 * ParseRibbonLayout catches it, so a caller gets a whole layout or none. Only element nodes count;
 * text and comments between them are skipped. ProgramRibbonLayout parses the built-in description
 * once and shares the result.
 */
#include "RibbonLayoutReader.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <map>
#include <stdexcept>

#include "resources/RibbonDescription.h"

namespace {

// A description that cannot be read stops the parse.
struct BadDescription : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const std::map<wxString, RibbonElementKind>& ElementKinds() {
  static const std::map<wxString, RibbonElementKind> kinds = {
      {"button", RibbonElementKind::kButton},       {"check", RibbonElementKind::kCheck},
      {"menu", RibbonElementKind::kMenu},           {"item", RibbonElementKind::kItem},
      {"radio", RibbonElementKind::kRadio},         {"spin", RibbonElementKind::kSpin},
      {"fontcombo", RibbonElementKind::kFontCombo}, {"sizecombo", RibbonElementKind::kSizeCombo},
      {"colour", RibbonElementKind::kColour},       {"gallery", RibbonElementKind::kGallery}};
  return kinds;
}

// An absent attribute reads as empty, so a missing text and a blank one are refused alike.
RibbonLabel ReadLabel(const wxXmlNode* node) {
  RibbonLabel label{node->GetAttribute("en").ToStdWstring(), node->GetAttribute("zh").ToStdWstring()};
  if (label.english.empty() || label.chinese.empty()) {
    throw BadDescription("a label is missing in a language: " + node->GetName().ToStdString());
  }
  return label;
}

// The fallback stands in for an absent attribute only: a present but empty text, or one like
// "12px", fails ToLong and the description is refused.
int ReadNumber(const wxXmlNode* node, const char* name, int fallback) {
  wxString text;
  if (!node->GetAttribute(name, &text)) return fallback;
  long value = 0;
  if (!text.ToLong(&value)) throw BadDescription(std::string("not a number: ") + name);
  return static_cast<int>(value);
}

// Packs "r,g,b" with red in the high byte: "255,128,0" gives 0xFF8000, and an absent attribute
// gives black.
unsigned ReadColour(const wxXmlNode* node) {
  wxString text = node->GetAttribute("auto", "0,0,0");
  long r = 0, g = 0, b = 0;
  wxArrayString parts = wxSplit(text, ',');
  if (parts.size() != 3 || !parts[0].ToLong(&r) || !parts[1].ToLong(&g) || !parts[2].ToLong(&b)) {
    throw BadDescription("not a colour: " + text.ToStdString());
  }
  return static_cast<unsigned>(((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
}

RibbonElement ReadElement(const wxXmlNode* node) {
  auto kind = ElementKinds().find(node->GetName());
  if (kind == ElementKinds().end()) throw BadDescription("unknown element: " + node->GetName().ToStdString());
  RibbonElement element;
  element.kind = kind->second;
  element.id = ReadNumber(node, "id", -1);
  element.label = ReadLabel(node);
  element.min = ReadNumber(node, "min", 0);
  element.max = ReadNumber(node, "max", 0);
  // Needs min to be read first: an element with min 5 and no value of its own starts at 5.
  element.value = ReadNumber(node, "value", element.min);
  element.width = ReadNumber(node, "width", 0);
  element.height = ReadNumber(node, "height", 0);
  if (element.kind == RibbonElementKind::kColour) element.autoColour = ReadColour(node);
  // Nested elements are read by recursion and kept in document order.
  for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
    if (child->GetType() == wxXML_ELEMENT_NODE) element.items.push_back(ReadElement(child));
  }
  return element;
}

std::vector<RibbonElement> ReadElements(const wxXmlNode* parent) {
  std::vector<RibbonElement> elements;
  for (const wxXmlNode* node = parent->GetChildren(); node; node = node->GetNext()) {
    if (node->GetType() == wxXML_ELEMENT_NODE) elements.push_back(ReadElement(node));
  }
  return elements;
}

}  // namespace

std::optional<RibbonLayout> ParseRibbonLayout(std::string_view xml) {
  // The stream reads the caller's bytes in place; they need to last only for this call, as the
  // layout holds its own strings.
  wxMemoryInputStream stream(xml.data(), xml.size());
  wxXmlDocument document;
  wxLogNull quiet;  // a broken text is answered with nothing, not with a log window
  if (!document.Load(stream) || document.GetRoot()->GetName() != "ribbon") return std::nullopt;
  try {
    RibbonLayout layout;
    for (const wxXmlNode* node = document.GetRoot()->GetChildren(); node; node = node->GetNext()) {
      if (node->GetType() != wxXML_ELEMENT_NODE) continue;
      if (node->GetName() == "tab-row") {
        // Assigned, not appended: a second tab-row would replace the first.
        layout.tabRow = ReadElements(node);
      } else if (node->GetName() == "category") {
        RibbonCategoryLayout category{ReadLabel(node), {}};
        for (const wxXmlNode* panel = node->GetChildren(); panel; panel = panel->GetNext()) {
          if (panel->GetType() != wxXML_ELEMENT_NODE) continue;
          if (panel->GetName() != "panel") throw BadDescription("a category holds panels only");
          category.panels.push_back({ReadLabel(panel), ReadElements(panel)});
        }
        layout.categories.push_back(std::move(category));
      } else {
        // An unknown section refuses the whole description, as an unknown element inside a section
        // does.
        return std::nullopt;
      }
    }
    return layout;
  } catch (const BadDescription&) {
    return std::nullopt;
  }
}

const RibbonLayout& ProgramRibbonLayout() {
  // Built at the first call and kept until the program ends, so references to it and pointers to
  // its elements, such as FrameRibbon holds, stay valid.
  static const RibbonLayout layout = [] {
    std::optional<RibbonLayout> parsed = ParseRibbonLayout(resources::RibbonXml());
    // The description is part of the program; its tests keep it readable.
    return parsed ? *parsed : RibbonLayout{};
  }();
  return layout;
}
