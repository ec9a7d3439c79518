// What a wxRibbonBar keeps to itself: where it drew each page's tab and its
// help button ("?"). A pointer to its members, taken in a class of its own
// kind, reaches them on any bar. Only wx is used here.
#pragma once

#include <wx/ribbon/bar.h>

#include <cstddef>

namespace vela_test {

struct RibbonBarInside : wxRibbonBar {
  static wxRect TabRect(const wxRibbonBar* bar, std::size_t page) {
    constexpr auto pages = &RibbonBarInside::m_pages;
    return (bar->*pages).Item(page).rect;
  }
  static wxRect HelpButtonRect(const wxRibbonBar* bar) {
    constexpr auto help = &RibbonBarInside::m_help_button_rect;
    return bar->*help;
  }
};

}  // namespace vela_test
