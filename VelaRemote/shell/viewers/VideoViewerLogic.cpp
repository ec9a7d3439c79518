/*
 * Fills the source tree and the source list from the card manager, the combined video settings and
 * the camera manager, and turns the user's actions on them into notices to the frame or new
 * windows. An item keeps just a label, an image and a SOURCE_ID, so the handlers decide from the
 * identifier's kind what is allowed. The view mode settles which of the two selections
 * GetSelectedSource reads. Combined videos stand in both the tree and the list, so a deletion has
 * to touch both.
 */
#include "VideoViewerLogic.h"

#include <algorithm>

#include "AppState.h"
#include "CCardManager.h"
#include "CIpCamManager.h"
#include "CardInputs.h"
#include "DataFolder.h"
#include "LibraryRecords.h"
#include "NameTables.h"
#include "SelVideoInputLogic.h"
#include "ShellServices.h"
#include "ViewerFrameHooks.h"
#include "platform/IniFile.h"

namespace {

constexpr int kNoCard = 15;
constexpr unsigned kCardText = 110;

// A card is shown under the name the controller gives it; one it gives no
// name is the interface language's "Card" and its number.
std::wstring CardNodeLabel(const S_CARD_INFO& card) {
  const std::wstring name = FieldText(card.CardName);
  return name.empty() ? LoadResString(kCardText) + L" " + std::to_wstring(card.Card) : name;
}

// The list's image of a port of a module type; none for types the list leaves
// out (the decoders among them, whose inputs the list does not offer).
std::optional<int> ListImage(int type) {
  return type == 7 ? std::nullopt : SelVideoInputLogic::ChosenImage(kSourceInput, type);
}

// The image follows the active video mode first and the port's stored record second. A decoder
// port (type 7 or 21) without a mode still gets the signal image, so the no-signal image is left
// to other card types.
int PortTreeImage(const CardInputPort& port) {
  const CCardManager& cards = TheCardManager();
  const bool decoder = port.cardType == 7 || port.cardType == 21;
  if (cards.GetActiveVideoMode(port.code) >= kVideoModeNone) {
    return decoder ? VideoViewerLogic::kTreeSignal : VideoViewerLogic::kTreeNoSignal;
  }
  S_VIDEO_PARAM record{};
  // The record's field counts only if the lookup succeeded. Card types 3 and 4 keep the plain
  // signal image even with a manual format set.
  const bool manual = cards.GetPortRecord(port.code, record) && record.ManualVideoFormat != 0;
  const bool bnc = port.cardType == 3 || port.cardType == 4;
  return manual && !bnc ? VideoViewerLogic::kTreeManualFormat : VideoViewerLogic::kTreeSignal;
}

}  // namespace

VideoViewerLogic::VideoViewerLogic(ViewerFrameHooks& frame) : frame_(frame) {
  viewMode_ = platform::ReadIniInt(SettingsFilePath(), kTreeSettingsSection, kTreeModeKey, kTree);
  // A stored number outside 0 to 2, such as 5, falls back to the tree, so the rest of the class
  // can rely on a valid mode.
  if (viewMode_ < kTree || viewMode_ > kIcons) viewMode_ = kTree;
}

void VideoViewerLogic::SetViewMode(int mode) {
  // An unknown mode is dropped before anything changes, so the member and the settings file stay
  // in step.
  if (mode < kTree || mode > kIcons) return;
  viewMode_ = mode;
  platform::WriteIniInt(SettingsFilePath(), kTreeSettingsSection, kTreeModeKey, mode);
}

void VideoViewerLogic::Refill(bool withCombinedVideos, bool withList) {
  // Clearing destroys the old items, so no ViewerItem pointer taken before a refill may be used
  // after it.
  tree_.Clear();
  const CCardManager& cards = TheCardManager();
  // Frames[0] is read only behind this test; without a frame the tree holds at most the combined
  // videos.
  if (cards.HasFrames()) {
    ViewerItem& frame = tree_.Add(nullptr, LoadResString(109) + L" [1]", kTreeFrame, kFrameNode);
    const std::vector<CardInputPort> ports = CardInputsInTreeOrder(cards);
    const S_FRAME_INFO& frameRecord = cards.VideoTree().Frames[0];
    for (int slot = 0; slot < CCardManager::kCards; ++slot) {
      const S_CARD_INFO& card = frameRecord.Cards[slot];
      // A slot whose card number is not within 1 to kCards gets no node.
      if (card.Card < 1 || card.Card > CCardManager::kCards) continue;
      ViewerItem& cardNode = tree_.Add(&frame, CardNodeLabel(card), kTreeCard, kGroupNode);
      // Module 1, described by CardType2, is placed above module 0, described by CardType. An
      // empty module still gets its node, with the no-card image.
      for (int module : {1, 0}) {
        const int type = module ? card.SubCards[0].CardType2 : card.SubCards[0].CardType;
        ViewerItem& moduleNode =
            tree_.Add(&cardNode, FormatCardLabel(type), type == kNoCard ? kTreeNoCard : kTreeModule, kGroupNode);
        // Group nodes are made as their first port turns up, and both variables start afresh for
        // each module. This relies on the ports of a group coming together: groups 1, 1, 2, 2 give
        // In1 and In2, while 1, 2, 1 would give a second In1.
        ViewerItem* groupNode = nullptr;
        int groupNumber = 0;
        for (const CardInputPort& port : ports) {
          // The ports cover all cards, so each module picks out its own by the slot packed in the
          // code and by the module number.
          if (static_cast<int>(UnpackPortSlot(port.code).card) != slot || port.module != module) continue;
          ViewerItem* parent = &moduleNode;
          if (port.bncGroup) {
            if (port.bncGroup != groupNumber) {
              groupNumber = port.bncGroup;
              groupNode = &tree_.Add(&moduleNode, L"In" + std::to_wstring(groupNumber), kTreeInputGroup, kGroupNode);
            }
            // Never null here: groupNumber starts at 0, so the first port with a nonzero group has
            // already made the node. Ports of group 0 hang directly under the module.
            parent = groupNode;
          }
          tree_.Add(parent, port.name, PortTreeImage(port), port.code);
        }
      }
    }
    // Has to follow the loops, as it marks only the items that exist by now.
    ViewerTree::ExpandAll(frame);
  }
  if (withCombinedVideos) {
    for (const S_CV_SETTING& cv : cards.CvSettings()) {
      tree_.Add(nullptr, FieldText(cv.Name), kTreeCombined, static_cast<SOURCE_ID>(cv.CVId));
    }
  }
  if (withList) FillList();
}

void VideoViewerLogic::FillList() {
  list_.clear();
  const CCardManager& cards = TheCardManager();
  for (const CardInputPort& port : CardInputsInTreeOrder(cards)) {
    const std::optional<int> image = ListImage(port.cardType);
    // Unlike the tree, which shows a port without a signal under another image, the list leaves it
    // out.
    if (!image || cards.GetActiveVideoMode(port.code) >= kVideoModeNone) continue;
    list_.push_back({port.name, *image, port.code});
  }
  for (const S_CV_SETTING& cv : cards.CvSettings()) {
    list_.push_back({FieldText(cv.Name), SelVideoInputLogic::kImageCombined, static_cast<SOURCE_ID>(cv.CVId)});
  }
  // The cameras are loaded before the rows are gathered, so that the rows come from the fresh set.
  TheIpCamManager().LoadAll();
  for (const SourceRow& row : CameraAndActiveSourceRows()) list_.push_back({row.name, row.image, row.id});
}

int VideoViewerLogic::GetSelectedSource(std::optional<SOURCE_ID> treeData, std::optional<SOURCE_ID> listData,
                                        bool excludeKind3) const {
  // List mode returns the identifier as it is: neither the kind tests below nor excludeKind3 apply
  // to it.
  if (IsListMode()) return listData ? static_cast<int>(*listData) : -1;
  if (!treeData) return -1;
  const SOURCE_ID data = *treeData;
  const SOURCE_ID kind = SourceKindOf(data);
  if (data == kFrameNode || kind == kGroupNode || kind == kSourceActive2 || (excludeKind3 && kind == kSourceInput2)) {
    return -1;
  }
  return static_cast<int>(data);
}

// The source is widened with its sign, so -1 for no selection reaches the frame as -1.
void VideoViewerLogic::SendNotice(int code, int source) { frame_.SendMainFrameNotify({code, std::int64_t{source}}); }

bool VideoViewerLogic::OnTreeClick(SOURCE_ID data) {
  if (data == kFrameNode || IsGroupNode(data)) return true;
  // The tree's own rule whatever the view mode: the clicked item is the tree's current one.
  const SOURCE_ID kind = SourceKindOf(data);
  // A source of kind 5 is neither folded nor reported; the click just returns false.
  if (kind != kSourceActive2) SendNotice(MFN_SHOW_SOURCE_PROPS2, static_cast<int>(data));
  return false;
}

void VideoViewerLogic::OnListClick(SOURCE_ID data) { SendNotice(MFN_SHOW_SOURCE_PROPS2, static_cast<int>(data)); }

void VideoViewerLogic::OnDoubleClick(bool inList, SOURCE_ID data) {
  if (!inList && (data == kFrameNode || IsGroupNode(data) || SourceKindOf(data) == kSourceActive2 ||
                  SourceKindOf(data) == kSourceInput2)) {
    return;
  }
  // An identifier of -1 means no source. The frame is asked before the camera lookup, so nothing
  // is looked up when no window could open.
  if (static_cast<int>(data) == -1 || !frame_.CanOpenWindowInActiveView()) return;
  if (inList && IsCameraSource(data)) {
    IP_CAM_PARA camera{};
    // A camera window needs the whole camera record, not just the number; if the camera is no
    // longer found, nothing opens.
    if (TheIpCamManager().FindCamera(static_cast<int>(data), camera)) frame_.NewWindowForCamera(camera);
    return;
  }
  frame_.NewWindowForSource(data);
}

bool VideoViewerLogic::BeginTreeDrag(SOURCE_ID data) {
  if (data == kFrameNode || IsGroupNode(data) || SourceKindOf(data) == kSourceActive2 ||
      SourceKindOf(data) == kSourceInput2) {
    return false;
  }
  if (IsInputSource(data)) {
    const PortSlot slot = UnpackPortSlot(data);
    const CCardManager& cards = TheCardManager();
    // Both module types of the card are tested, whichever module the port is on: types 3 and 7
    // together refuse the drag for all of the card's inputs.
    for (int type :
         {cards.GetCardType(slot.frame, slot.card, slot.sub), cards.GetCardType2(slot.frame, slot.card, slot.sub)}) {
      if (type == 7 || type == 21) return false;
    }
  }
  SendNotice(MFN_SOURCE_DRAG, static_cast<int>(data));
  return true;
}

void VideoViewerLogic::BeginListDrag(SOURCE_ID data) { SendNotice(MFN_SOURCE_DRAG, static_cast<int>(data)); }

void VideoViewerLogic::ShowImageAttribute(std::optional<SOURCE_ID> treeData, std::optional<SOURCE_ID> listData) {
  SendNotice(MFN_SHOW_SOURCE_PROPS, GetSelectedSource(treeData, listData, true));
}

void VideoViewerLogic::PreviewImage(std::optional<SOURCE_ID> treeData, std::optional<SOURCE_ID> listData) {
  const int source = GetSelectedSource(treeData, listData, true);
  if (source == -1) return;
  const SOURCE_ID kind = SourceKindOf(static_cast<SOURCE_ID>(source));
  // In tree mode kinds 3 and 5 have already ended as -1 above, so those two get here from the list
  // alone.
  if (kind == kSourceInput || kind == kSourceInput2 || kind == kSourceActive1 || kind == kSourceActive2) {
    SendNotice(MFN_PREVIEW_SOURCE, GetSelectedSource(treeData, listData, false));
  } else if (IsCameraSource(static_cast<SOURCE_ID>(source)) || kind == kSourceActive3) {
    // This notice is posted and may wait, whereas the one above returns only when the frame has
    // handled it.
    Shell().PostMainFrameNotify({MFN_PREVIEW_SOURCE2, std::int64_t{source}});
  }
}

bool VideoViewerLogic::HasVideoInputRight() { return TheAppState().userRole.VideoInput != 0; }

// The video input right is applied differently by view: in the tree it decides the menu of a port,
// in the list that of a combined video.
VideoViewerLogic::Menu VideoViewerLogic::MenuFor(bool inList, SOURCE_ID data) const {
  const SOURCE_ID kind = SourceKindOf(data);
  if (!inList) {
    if (data == kFrameNode || kind == kGroupNode) return Menu::None;
    if (kind == kSourceCv) return Menu::CombinedVideo;
    if ((kind == kSourceInput || kind == kSourceInput2) && HasVideoInputRight()) return Menu::Source;
    return Menu::None;
  }
  if (kind == kSourceCv) return HasVideoInputRight() ? Menu::CombinedVideo : Menu::None;
  if (kind == kSourceInput || kind == kSourceInput2) return Menu::Source;
  if (IsCameraSource(data) || IsActiveSource(data)) return Menu::PreviewOnly;
  return Menu::None;
}

bool VideoViewerLogic::DeleteCombinedVideo(const ViewerItem* treeItem, std::optional<std::size_t> listIndex) {
  const bool inList = IsListMode();
  // The mode picks which argument counts; the other is ignored. An index equal to the list's size
  // is refused too, since the list may have shrunk since it was taken.
  if (inList ? !listIndex || *listIndex >= list_.size() : !treeItem) return false;
  // Label and identifier are copied because the item they come from is destroyed below, while the
  // identifier is still needed for the other presentation.
  const std::wstring name = inList ? list_[*listIndex].label : treeItem->label;
  const SOURCE_ID id = inList ? list_[*listIndex].data : treeItem->data;
  if (!Shell().AskYesNo(LoadResString(229) + name, MessageIcon::Question)) return false;
  if (inList) {
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(*listIndex));
    // The matching roots are collected first, because Remove erases from the very vector this loop
    // walks.
    std::vector<const ViewerItem*> roots;
    for (const auto& root : tree_.Roots()) {
      if (root->data == id) roots.push_back(root.get());
    }
    for (const ViewerItem* root : roots) tree_.Remove(root);
  } else {
    tree_.Remove(treeItem);
    std::erase_if(list_, [&](const ViewerListItem& item) { return item.data == id; });
  }
  return true;
}
