// What the source selection dialog does without its window. The source list
// offers every input of the controller's cards that has a signal, in the
// video-source tree's order, every IP camera group by group, and the controller's active desktop,
// window, picture, media-file and media sources, each with its image in the
// source images (SourceImages in wx/). In single mode the selected source is
// the choice; in multiple mode sources are moved into a chosen list (the same
// one as often as wanted) and all of those are the choice, in their order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "SourceId.h"

struct SourceRow {
  SOURCE_ID id = 0;
  std::wstring name;
  int image = 0;
  int inputType = -1;  // a card input's card-type code
};

// The sources besides the card inputs, as the source lists offer them: every
// IP camera group by group (as the camera manager has them), then the desktop,
// window, picture, media-file and media sources active now, each with its image.
std::vector<SourceRow> CameraAndActiveSourceRows();

class SelVideoInputLogic {
 public:
  // Images of the source images by what they show.
  enum Image {
    kImageHdmi = 0,
    kImageBnc = 1,
    kImageVga = 3,
    kImageDesktop = 4,
    kImageCombined = 5,
    kImageSdi = 8,
    kImageCamera = 9,
    kImageMedia = 13,
    kImagePicture = 14,
    kImageCount = 15,
  };

  explicit SelVideoInputLogic(bool singleMode) : singleMode_(singleMode) {}

  bool IsSingleMode() const { return singleMode_; }

  // The source list from the card and camera managers.
  void LoadSources();
  const std::vector<SourceRow>& Sources() const { return sources_; }
  const std::vector<SourceRow>& Chosen() const { return chosen_; }

  // Multiple mode: appends source row `row` to the chosen list; false (and
  // nothing changes) in single mode or for a source without an image.
  bool Choose(std::size_t row);
  // A double-click on a chosen row takes it out.
  void Unchoose(std::size_t chosenRow);

  // OK with the selected source row, if any: true when the dialog ends, the
  // result then set. Without a choice nothing happens.
  bool Accept(std::optional<std::size_t> selectedRow);

  // The chosen sources in choosing order; the result is empty afterwards.
  std::vector<SOURCE_ID> TakeChosenSources();

  // The image a chosen row of this source shows, by the source's kind; a card
  // input's by its card type. None for a type without an image.
  static std::optional<int> ChosenImage(SOURCE_ID id, int inputType);

 private:
  bool singleMode_;
  std::vector<SourceRow> sources_;
  std::vector<SourceRow> chosen_;
  std::vector<SOURCE_ID> result_;
};
