#pragma once
// The CG pictures: each ".MOE" of a folder becomes a half-size PDT10 entry,
// with an opacity plane where the picture has key-colour (pure green) pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "image/moe_decoder.h"
#include "image/pdt10_entry.h"
#include "reporting/problem_log.h"
#include "reporting/progress.h"
#include "stages/archive_writer.h"
#include "stages/picture_file.h"

namespace trh2avd {

class CgConverter {
 public:
  CgConverter(ProblemLog& problems, ArchiveWriter& archive, Progress* progress = nullptr);

  // game_folder ends in "/"; sub_folder may be empty (pictures in the game folder).
  void ConvertCgFolder(const std::string& game_folder, const std::string& sub_folder);
  void ConvertCgImage(const std::string& path);

 private:
  ProblemLog& problems_;
  ArchiveWriter& archive_;
  Progress* progress_;
  PictureFile file_;
  Picture picture_;
  std::vector<uint8_t> entry_;  // handed to the archive, which gives a buffer back
};

// Halves a picture into the colour and opacity planes of `entry`; true when
// any pixel it read was the key colour.
bool ReduceCgPicture(const Picture& picture, const Pdt10Layout& layout, std::vector<uint8_t>& entry);

// The map picture's extra tile: rows 42-53 of the first 12 columns, copied
// darkened into rows 54-65. False when the picture is too small for it.
bool ApplyMapTileStep(const Pdt10Layout& layout, std::vector<uint8_t>& entry);

}  // namespace trh2avd
