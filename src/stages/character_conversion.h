#pragma once
// The character pictures: each ".MOE" of the CHAR folder, weighted by the
// opacity of its shadow mask in the SHADOW folder, becomes a half-size
// PDT10 entry that always has an opacity plane.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/moe_decoder.h"
#include "image/pdt10_entry.h"
#include "image/shadow_decoder.h"
#include "reporting/problem_log.h"
#include "reporting/progress.h"
#include "stages/archive_writer.h"
#include "stages/picture_file.h"

namespace trh2avd {

class CharacterConverter {
 public:
  CharacterConverter(ProblemLog& problems, ArchiveWriter& archive, Progress* progress = nullptr);

  // game_folder ends in "/".
  void ConvertCharacterFolder(const std::string& game_folder);
  void ConvertCharacterImage(const std::string& picture_path, const std::string& shadow_path);

 private:
  ProblemLog& problems_;
  ArchiveWriter& archive_;
  Progress* progress_;
  PictureFile picture_file_;
  PictureFile shadow_file_;
  Picture picture_;
  Mask mask_;
  std::string mask_path_;  // the mask in mask_, as decoded; empty when none
  std::vector<uint8_t> entry_;  // handed to the archive, which gives a buffer back
};

// The shadow file of a picture, from the picture's file name: pictures
// whose fifth letter is B have one of their own; the others share one per
// pair of sixth characters (0 and 1, 2 and 3).
std::string ShadowFileName(std::string_view picture_name);

// Halves a picture, weighting every pixel by its mask value, into the
// colour and opacity planes of `entry`. The mask holds at least one value
// per picture pixel, read with the picture's row length.
void ReduceCharacterPicture(const Picture& picture, const std::vector<uint8_t>& mask,
                            const Pdt10Layout& layout, std::vector<uint8_t>& entry);

}  // namespace trh2avd
