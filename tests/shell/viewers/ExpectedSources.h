// What the source viewer shows of ViewerWorld's controller, item by item as
// "label|image|data in hex" (tree items indented by depth), written out from
// the rules of the tree and the list rather than computed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ViewerTree.h"
#include "ViewerWorld.h"

// One line per item: indent by depth, then "label|image|data in hex".
inline std::vector<std::wstring> Lines(const ViewerTree::Items& items, int depth = 0) {
  std::vector<std::wstring> lines;
  for (const auto& item : items) {
    wchar_t data[16];
    std::swprintf(data, 16, L"%x", item->data);
    lines.push_back(std::wstring(depth * 2, L' ') + item->label + L"|" + std::to_wstring(item->image) + L"|" + data);
    for (const std::wstring& line : Lines(item->children, depth + 1)) lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::wstring> Lines(const std::vector<ViewerListItem>& items) {
  std::vector<std::wstring> lines;
  for (const ViewerListItem& item : items) {
    wchar_t data[16];
    std::swprintf(data, 16, L"%x", item.data);
    lines.push_back(item.label + L"|" + std::to_wstring(item.image) + L"|" + data);
  }
  return lines;
}

// Eight ports named prefix0..prefix7 (numbered from `first`) of slot, indexes from `index`, with one image.
inline void AddPorts(std::vector<std::wstring>& lines, const std::wstring& indent, const std::wstring& prefix,
                     int first, int slot, int index, int image) {
  for (int k = 0; k < 8; ++k) {
    wchar_t data[16];
    std::swprintf(data, 16, L"%x", PortCode(slot, index + k));
    lines.push_back(indent + prefix + std::to_wstring(first + k) + L"|" + std::to_wstring(image) + L"|" + data);
  }
}

// The tree after a refill with the combined videos.
inline std::vector<std::wstring> ExpectedSourceTree() {
  using W = ViewerWorld;
  std::vector<std::wstring> tree = {
      L"Frame [1]|13|4000003", L"  Input card 1|7|4000000", L"    (No card)|1|4000000", L"    HDMI Card|0|4000000",
      L"      HDMI-B|21|1",  // no signal
      L"      HDMI-A|22|0",    L"  Input card 2|7|4000000", L"    (No card)|1|4000000", L"    BNC Card|0|4000000",
      L"      In2|2|4000000",
  };
  AddPorts(tree, L"        ", L"BNC-", 8, W::kBnc4Slot, 8, 21);
  tree.push_back(L"      In1|2|4000000");
  // The first BNC port has the manual switch set, which BNC ports do not show.
  AddPorts(tree, L"        ", L"BNC-", 0, W::kBnc4Slot, 0, 22);
  const std::vector<std::wstring> rest = {
      L"  Input card 3|7|4000000", L"    SDI Card|0|4000000",   L"      SDI-A|22|202",
      L"      SDI-B|21|203",       L"    VGA Card|0|4000000",   L"      VGA-A|22|200",
      L"      VGA-B|23|201",  // manual video format
      L"  Input card 4|7|4000000", L"    UHD Card|0|4000000",   L"      UHD-B|22|301",
      L"    UHD Card|0|4000000",   L"      UHD-A|22|300",       L"  Input card 5|7|4000000",
      L"    4KDec Card|0|4000000", L"    IPDec Card|0|4000000",
      L"      Dec-B|22|401",  // decoders show a signal without one
      L"      Dec-A|22|400",       L"  Input card 6|7|4000000", L"    (No card)|1|4000000",
      L"    BNC Card|0|4000000",   L"      In1|2|4000000",
  };
  tree.insert(tree.end(), rest.begin(), rest.end());
  AddPorts(tree, L"        ", L"Cam-", 0, W::kBnc3Slot, 0, 22);
  // Slot 6 is empty; the DVI card's module has no ports in the tree.
  for (const wchar_t* line : {L"  Input card 8|7|4000000", L"    (No card)|1|4000000", L"    DVI Card|0|4000000",
                              L"Combined 1|17|8000001", L"Combined 2|17|8000002"}) {
    tree.push_back(line);
  }
  return tree;
}

inline std::vector<std::wstring> ExpectedSourceList() {
  using W = ViewerWorld;
  std::vector<std::wstring> list = {L"HDMI-A|0|0"};
  AddPorts(list, L"", L"BNC-", 0, W::kBnc4Slot, 0, 1);
  for (const wchar_t* line : {L"SDI-A|8|202", L"VGA-A|3|200", L"VGA-B|3|201", L"UHD-B|0|301", L"UHD-A|0|300"}) {
    list.push_back(line);
  }
  AddPorts(list, L"", L"Cam-", 0, W::kBnc3Slot, 0, 1);
  wchar_t gate[64], lobby[64], desk[64], yard[64];
  std::swprintf(gate, 64, L"Gate|9|%x", CameraIdOf("Gate"));
  std::swprintf(lobby, 64, L"cam lobby|9|%x", CameraIdOf("cam lobby"));
  std::swprintf(desk, 64, L"Desk|9|%x", CameraIdOf("Desk"));
  std::swprintf(yard, 64, L"yard cam|9|%x", CameraIdOf("yard cam"));
  for (const wchar_t* line :
       {L"Combined 1|5|8000001", L"Combined 2|5|8000002", static_cast<const wchar_t*>(gate),
        static_cast<const wchar_t*>(lobby), static_cast<const wchar_t*>(desk), static_cast<const wchar_t*>(yard),
        L"Desk PC|4|10000001", L"Browser|4|14000002", L"Logo|14|24000003", L"Clip|13|24000004", L"Loop|13|24000005"}) {
    list.push_back(line);
  }
  return list;
}
