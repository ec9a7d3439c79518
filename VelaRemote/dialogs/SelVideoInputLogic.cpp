/*
 * Builds the list of sources to pick from and turns the user's choice into source ids. LoadSources
 * fills sources_, Choose copies rows from it into chosen_, Accept writes the ids into result_, and
 * TakeChosenSources hands them out. Rows are named by their index in these vectors, so indices
 * kept from before a reload or a removal may mean other rows.
 */
#include "SelVideoInputLogic.h"

#include <utility>

#include "CCardManager.h"
#include "CIpCamManager.h"
#include "CardInputs.h"
#include "LibraryRecords.h"

namespace {

// The active sources offered, in this order, with their images.
constexpr struct {
  const wchar_t* type;
  int image;
} kActiveTypes[] = {
    {L"Desktop", SelVideoInputLogic::kImageDesktop}, {L"Window", SelVideoInputLogic::kImageDesktop},
    {L"Picture", SelVideoInputLogic::kImagePicture}, {L"MediaFile", SelVideoInputLogic::kImageMedia},
    {L"Media", SelVideoInputLogic::kImageMedia},
};

// Card types can share an image: 1 and 9 both give the HDMI one, 3 and 4 the BNC one. What a type
// without an image means is left to the caller.
std::optional<int> InputImage(int inputType) {
  switch (inputType) {
    case 1:
    case 9: return SelVideoInputLogic::kImageHdmi;
    case 3:
    case 4: return SelVideoInputLogic::kImageBnc;
    case 5: return SelVideoInputLogic::kImageVga;
    case 6: return SelVideoInputLogic::kImageSdi;
    case 7: return SelVideoInputLogic::kImageDesktop;
    default: return std::nullopt;
  }
}

}  // namespace

// The kind held in the id decides. The input type counts only for kinds not named here, and its
// default of -1 gives no image.
std::optional<int> SelVideoInputLogic::ChosenImage(SOURCE_ID id, int inputType) {
  switch (SourceKindOf(id)) {
    case kSourceCv: return kImageCombined;
    case kSourceCamera1:
    case kSourceCamera2: return kImageCamera;
    case kSourceActive3: return kImageMedia;
    case kSourceActive1:
    // Window sources too: the source list offers them, so they can be chosen.
    case kSourceActive2: return kImageDesktop;
    default: return InputImage(inputType);
  }
}

void SelVideoInputLogic::LoadSources() {
  // Clearing first lets a second call replace the rows and not double them.
  sources_.clear();
  const CCardManager& cards = TheCardManager();
  for (const CardInputPort& port : CardInputsInTreeOrder(cards)) {
    // An input without a signal has no picture to put in a window, and the
    // controller refuses a window of it: it is not offered.
    std::wstring fullName;
    int width = 0, height = 0, cardSource = 0;
    if (!cards.GetVideoName(port.code, fullName, width, height, cardSource)) continue;
    // A card type without an image is still listed, under the HDMI image, but the row keeps its
    // real type, from which ChosenImage works later.
    sources_.push_back({port.code, port.name, InputImage(port.cardType).value_or(kImageHdmi), port.cardType});
  }
  for (SourceRow& row : CameraAndActiveSourceRows()) sources_.push_back(std::move(row));
}

std::vector<SourceRow> CameraAndActiveSourceRows() {
  std::vector<SourceRow> rows;
  std::vector<IP_CAM_PARA> cameras;
  TheIpCamManager().GetAllCameras(cameras);
  for (const IP_CAM_PARA& camera : cameras) {
    rows.push_back({static_cast<SOURCE_ID>(camera.Id), FieldText(camera.Name), SelVideoInputLogic::kImageCamera});
  }
  for (const auto& active : kActiveTypes) {
    std::vector<S_ACTIVE_VIDEO> videos;
    // One query per type keeps the rows grouped in the order of kActiveTypes, whatever order the
    // manager holds the sources in.
    TheCardManager().GetActiveVideosOfType(videos, active.type);
    for (const S_ACTIVE_VIDEO& video : videos) {
      rows.push_back({static_cast<SOURCE_ID>(video.Id), FieldText(video.Name), active.image});
    }
  }
  return rows;
}

bool SelVideoInputLogic::Choose(std::size_t row) {
  if (singleMode_ || row >= sources_.size()) return false;
  // Works on a copy, so the source row stays in the list and can be chosen again.
  SourceRow chosen = sources_[row];
  const std::optional<int> image = ChosenImage(chosen.id, chosen.inputType);
  if (!image) return false;
  // The image can change here: the list picks an active source's image by its type text,
  // ChosenImage by the kind in its id.
  chosen.image = *image;
  chosen_.push_back(std::move(chosen));
  return true;
}

void SelVideoInputLogic::Unchoose(std::size_t chosenRow) {
  if (chosenRow < chosen_.size()) chosen_.erase(chosen_.begin() + static_cast<std::ptrdiff_t>(chosenRow));
}

// Single mode looks only at the selected row, multiple mode only at chosen_. When the answer is
// false, result_ keeps what it held.
bool SelVideoInputLogic::Accept(std::optional<std::size_t> selectedRow) {
  if (singleMode_) {
    if (!selectedRow || *selectedRow >= sources_.size()) return false;
    result_ = {sources_[*selectedRow].id};
    return true;
  }
  if (chosen_.empty()) return false;
  result_.clear();
  for (const SourceRow& row : chosen_) result_.push_back(row.id);
  return true;
}

std::vector<SOURCE_ID> SelVideoInputLogic::TakeChosenSources() { return std::exchange(result_, {}); }
